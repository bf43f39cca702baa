object F: T
  Caption = 'open
