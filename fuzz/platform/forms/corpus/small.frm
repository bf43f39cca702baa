object F: T
  Caption = 'a''b'
  Font.Style = [fsBold, fsItalic]
  Left = -12
  object L: TLabel
  end
end
