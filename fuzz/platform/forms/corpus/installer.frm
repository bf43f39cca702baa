object Form1: TForm1
  Left = 248
  Top = 192
  Width = 205
  Height = 259
  Caption = 'SDIO Wireless Card Insatll'
  Color = clBtnFace
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OnClose = FormClose
  OnCreate = FormCreate
  object Image1: TImage
    Left = 8
    Top = 88
    Width = 50
    Height = 82
    AutoSize = True
    Picture.Data = 'Image1.png'
  end
  object Label1: TLabel
    Left = 8
    Top = 8
    Width = 171
    Height = 18
    Caption = 'SDIO 11B Wireless Card'
    Font.Color = clBlack
    Font.Height = -15
    Font.Name = 'Arial'
    Font.Style = [fsBold]
  end
  object Label2: TLabel
    Left = 8
    Top = 42
    Width = 70
    Height = 16
    Caption = 'Company:'
    Font.Color = clWindowText
    Font.Height = -13
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
  end
  object Edit1: TEdit
    Left = 80
    Top = 40
    Width = 105
    Height = 24
    Color = clScrollBar
    Font.Color = clBlack
    Font.Height = -13
    Font.Name = 'MS Sans Serif'
    Font.Style = [fsBold]
    ReadOnly = True
    Text = 'TARNWELL'
  end
  object BitBtn1: TBitBtn
    Left = 72
    Top = 80
    Width = 113
    Height = 40
    Caption = 'Install Driver '
    OnClick = BitBtn1Click
    Glyph.Data = 'BitBtn1.png'
  end
  object BitBtn2: TBitBtn
    Left = 72
    Top = 128
    Width = 113
    Height = 40
    Caption = 'Install Utility'
    OnClick = BitBtn2Click
    Glyph.Data = 'BitBtn2.png'
  end
  object BitBtn3: TBitBtn
    Left = 72
    Top = 176
    Width = 113
    Height = 40
    Caption = 'Exit'
    OnClick = BitBtn3Click
    Glyph.Data = 'BitBtn3.png'
    NumGlyphs = 2
  end
end
