#pragma once
// Names of the elements of the settings arrays (ConfigManager). Each name is the element's number,
// so storage and the order of the settings file stay as they are: CfgInt[CfgI::CommentMark] is
// element 43 of CfgInt. An element named Kept<n> is read from and written to the settings file, but
// nothing else in the program uses it.

// CfgText: texts.
namespace CfgT {
inline constexpr int DataFolder = 0;   // last folder of data files (and of the receiver's files)
inline constexpr int ReportFolder = 1; // last folder of report files
inline constexpr int CsvFolder = 2;    // last folder of CSV exports
inline constexpr int Kept3 = 3;
inline constexpr int Kept4 = 4;
inline constexpr int Kept5 = 5;
inline constexpr int PictureFolder = 6; // last folder of cell and report pictures
inline constexpr int Kept10 = 10;
inline constexpr int Kept11 = 11;
inline constexpr int Kept12 = 12;
inline constexpr int Kept13 = 13;
} // namespace CfgT

// CfgInt: 16-bit integers.
namespace CfgI {
inline constexpr int LinkType = 0;        // 0 USB, 1 RS-232, 2 Bluetooth
inline constexpr int SerialPort = 1;      // RS-232 port number, 0 none
inline constexpr int ReceiverFormat = 2;  // text receiver: 1 PC format (38400 baud), else paper (9600)
inline constexpr int Language = 3;        // language number
inline constexpr int StepIndex = 4;       // up/down step of number boxes: 10^(index - 3), 1..6
inline constexpr int BluetoothPort = 5;   // Bluetooth port number
inline constexpr int ConnectOptions = 6;  // bit 0 USB auto-connect, bit 1 smart check
inline constexpr int RangeChartKind = 10; // range graphs: 0 as the instrument says, 1 line, 2 area, 3 bars,
                                          // 4 stair area
inline constexpr int ScanChartKind = 11;  // scan graphs, the same codes
inline constexpr int RangeValueInverted = 12; // range-graph style bit &H2000: 0 instrument, 1 off, 2 on
inline constexpr int ScanValueInverted = 13;  // scan-graph style bit &H20, the same codes
inline constexpr int RangeSpareBit = 14;      // range-graph style bit &H4000, the same codes
inline constexpr int ScanLabelInverted = 15;  // scan-graph style bit &H40, the same codes
inline constexpr int PlotDirection = 16;      // 0 as the instrument says, 1 by columns, 2 by rows
inline constexpr int DataSeparation = 17;     // bit 0 by batch, bit 1 by ID
inline constexpr int ColumnLabels = 40;       // grid column labels: 0 instrument, 1 letters, 2 numbers
inline constexpr int RowLabels = 41;          // grid row labels, the same codes
inline constexpr int Kept42 = 42;
inline constexpr int CommentMark = 43;    // cells with a comment: 0 bold, 1 italic, 2 background
inline constexpr int PictureMark = 44;    // cells with a picture, the same codes
inline constexpr int OutOfRangeMark = 45; // out-of-range cells: 0 zone colour on background, 1 on text
inline constexpr int GridEditing = 46;    // 1: values may be edited in the grid
inline constexpr int LabStorage = 50;     // lab mode: storage option
inline constexpr int LabIncrement = 51;   // lab mode: increment option
inline constexpr int LabGrouping = 52;    // lab mode: 0 instrument, 1 none, 2..99 group size
inline constexpr int LabGraph = 53;       // lab mode: graph option 0..4
inline constexpr int LabTrace = 54;       // lab mode: trace option 0..2
inline constexpr int CsvSeparator = 60;   // 2 ",", else ";"
inline constexpr int CsvTitleLine = 61;   // 1: a title line with the file's name and date
inline constexpr int CsvScans = 62;       // 1: the scans too
} // namespace CfgI

// CfgSingle: floats; the bit sets among them are read and written through CfgBits and SetCfgBits.
namespace CfgS {
inline constexpr int LowAlarm = 0; // thresholds and reference, in the unit shown
inline constexpr int HighAlarm = 1;
inline constexpr int LowWarning = 2;
inline constexpr int HighWarning = 3;
inline constexpr int Reference = 4;    // differential reference value
inline constexpr int WholeFile = 5;    // bits: &H8000 filter, &H4000 statistics, &H2000 zone analysis
inline constexpr int Filter = 6;       // bits of the filter choices
inline constexpr int AlarmEnables = 7; // bits: &H8000 low alarm, &H4000 high alarm, &H2000 low warning,
                                       // &H1000 high warning
inline constexpr int Options = 20;     // bits: &H8000 instrument's language, &H4000 information at
                                       // connection, &H2000 keep the instrument description
inline constexpr int RangeStyle = 30;  // default style word of range graphs
inline constexpr int ScanStyle = 31;   // default style word of scan graphs
inline constexpr int Kept40 = 40;
inline constexpr int LabOptions = 50; // lab mode bits &H8000 and &H4000 (alarm colour, alert)
} // namespace CfgS

// CfgColor: colours in blue-green-red order.
namespace CfgC {
inline constexpr int LowAlarm = 0; // alarm and warning zones
inline constexpr int HighAlarm = 1;
inline constexpr int LowWarning = 2;
inline constexpr int HighWarning = 3;
inline constexpr int LabValueBoxes = 10;   // background of the lab mode's and instrument settings' boxes
inline constexpr int StatisticsBoxes = 11; // background of the tools panel's statistics boxes
inline constexpr int LabGradient = 12;     // start colour of the lab mode's gradient bar
inline constexpr int GridBackground = 13;
inline constexpr int SpecialCells = 14; // background of cells marked by colour
inline constexpr int ZoneRow1 = 15;     // rows 1, 2, 3 and 6 of the alarm-zone distribution
inline constexpr int ZoneRow2 = 16;
inline constexpr int ZoneRow3 = 17;
inline constexpr int ZoneRow6 = 18;
inline constexpr int GraphBackground = 19;
inline constexpr int Normal = 20; // values inside all limits
} // namespace CfgC

// CfgWinRect: the saved rectangles of the windows (twips), four elements each.
namespace CfgR {
inline constexpr int ToolsLeft = 0; // tools panel
inline constexpr int ToolsTop = 1;
inline constexpr int ToolsWidth = 2;
inline constexpr int ToolsHeight = 3;
inline constexpr int GridLeft = 4; // data window
inline constexpr int GridTop = 5;
inline constexpr int GridWidth = 6;
inline constexpr int GridHeight = 7;
inline constexpr int FixedFirst = 8; // 8 to 15: always written with their fixed values
inline constexpr int FixedLast = 15;
inline constexpr int LabLeft = 16; // lab mode
inline constexpr int LabTop = 17;
inline constexpr int LabWidth = 18;
inline constexpr int LabHeight = 19;
inline constexpr int ReportLeft = 20; // report editor
inline constexpr int ReportTop = 21;
inline constexpr int ReportWidth = 22;
inline constexpr int ReportHeight = 23;
inline constexpr int TerminalLeft = 24; // text receiver
inline constexpr int TerminalTop = 25;
inline constexpr int TerminalWidth = 26;
inline constexpr int TerminalHeight = 27;
inline constexpr int GridPaneLeft = 28; // the data window's grid pane as the user last arranged it
inline constexpr int GridPaneTop = 29;
inline constexpr int GridPaneWidth = 30;
inline constexpr int GridPaneHeight = 31;
inline constexpr int GraphPaneLeft = 32; // the same for its graph pane
inline constexpr int GraphPaneTop = 33;
inline constexpr int GraphPaneWidth = 34;
inline constexpr int GraphPaneHeight = 35;
} // namespace CfgR

// The four elements of a saved rectangle, after its first (CfgR::ToolsLeft + RectPart::Height).
namespace RectPart {
inline constexpr int Left = 0;
inline constexpr int Top = 1;
inline constexpr int Width = 2;
inline constexpr int Height = 3;
} // namespace RectPart
