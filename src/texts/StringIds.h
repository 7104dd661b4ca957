#pragma once

#include <array>

// The string table ids the program uses, by name. Each is the English id; the
// Chinese row is the id + 1000 (see LoadText).
namespace TextId {
// Menus and their commands
inline constexpr int MenuFile = 1001;
inline constexpr int New = 1002;
inline constexpr int Open = 1003;
inline constexpr int Save = 1004;
inline constexpr int SaveAs = 1005;
inline constexpr int Print = 1006;
inline constexpr int PrintPreview = 1007;
inline constexpr int Exit = 1008;
inline constexpr int ChannelInformation = 1012;
inline constexpr int OptionalFeaturesCommand = 1013;
inline constexpr int MenuProgram = 1020;
inline constexpr int ReadFromRadio = 1021;
inline constexpr int WriteToRadio = 1022;
inline constexpr int TestModeCommand = 1023;
inline constexpr int MemoryMapCommand = 1024;
inline constexpr int MenuSetup = 1027;
inline constexpr int CommunicationPort = 1028;
inline constexpr int LanguageSetup = 1029;
inline constexpr int MenuClone = 1040;
inline constexpr int MenuHelp = 1041;
inline constexpr int AboutCommand = 1043;
inline constexpr int English = 1181;
inline constexpr int Chinese = 1182;

// Toolbar tooltips
inline constexpr int TipNew = 1112;
inline constexpr int TipOpen = 1113;
inline constexpr int TipSave = 1114;
inline constexpr int TipPrint = 1115;
inline constexpr int TipRead = 1116;
inline constexpr int TipWrite = 1117;
inline constexpr int TipAbout = 1118;

// The channel editor
inline constexpr int ChannelEditorCaption = 1100;
inline constexpr int HeaderChannel = 1120;
inline constexpr int HeaderReceive = 1121;
inline constexpr int HeaderTransmit = 1122;
inline constexpr int HeaderDecode = 1123;
inline constexpr int HeaderEncode = 1124;
inline constexpr int HeaderPower = 1127;
inline constexpr int HeaderBandwidth = 1128;
inline constexpr int HeaderBusyLockout = 1129;
inline constexpr int HeaderBeatShift = 1131;
inline constexpr int HeaderScanAdd = 1132;
inline constexpr int HeaderVox = 1382;
inline constexpr int HeaderOption = 1383;
inline constexpr int HeaderAlias = 1398;
inline constexpr int ChannelUp = 1400;
inline constexpr int ChannelDown = 1401;
inline constexpr int ChannelDelete = 1402;

// The channel grid's column headers, columns 0 ... 12.
inline constexpr std::array<int, 13> ChannelGridHeaders = {
    HeaderChannel, HeaderReceive,   HeaderTransmit, HeaderDecode,    HeaderEncode,
    HeaderPower,   HeaderBandwidth, HeaderScanAdd,  HeaderBeatShift, HeaderBusyLockout,
    HeaderVox,     HeaderOption,    HeaderAlias};

// Cell values
inline constexpr int BeatShift = 1131;
inline constexpr int None = 1137;
inline constexpr int Wide = 1145;
inline constexpr int Narrow = 1146;
inline constexpr int High = 1147;
inline constexpr int Low = 1148;
inline constexpr int On = 1149;
inline constexpr int Off = 1150;
inline constexpr int Yes = 1151;
inline constexpr int No = 1152;
inline constexpr int Compand = 1384;
inline constexpr int Scramble = 1385;
inline constexpr int Mid = 1399;

// Buttons
inline constexpr int Close = 1135;
inline constexpr int Ok = 1156;
inline constexpr int Cancel = 1157;

// The clone dialog
inline constexpr int CloneReadCaption = 1246;
inline constexpr int CloneWriteCaption = 1247;
inline constexpr int CompletionPercentage = 1330;
inline constexpr int CheckConnection = 1331;
inline constexpr int ReadingCompleted = 1332;
inline constexpr int WritingCompleted = 1333;
inline constexpr int ModelTypeWrong = 1334;

// Messages
inline constexpr int IncorrectFileType = 1319;
inline constexpr int SaveModified = 1320;
inline constexpr int FrequencyOutOfRange = 1321;
inline constexpr int AllDataCleared = 1322;
inline constexpr int DataWillBeCleared = 10000;

// The About box
inline constexpr int AboutCaption = 1118;
inline constexpr int Software = 1335;
inline constexpr int Version = 1336;
inline constexpr int Released = 1337;
inline constexpr int Copyright = 1338;
inline constexpr int AllRightsReserved = 1339;

// Window names
inline constexpr int BatchEditName = 1346;
inline constexpr int OptionalFeaturesName = 1371;
inline constexpr int TestModeName = 1403;

// The batch channel edit window
inline constexpr int All = 1244;
inline constexpr int Rx = 1262;
inline constexpr int Tx = 1263;
inline constexpr int BatchApply = 1347;
inline constexpr int BatchClose = 1348;
inline constexpr int Area = 1351;
inline constexpr int Channel = 1352;
inline constexpr int From = 1353;
inline constexpr int To = 1354;
inline constexpr int Freq = 1355;
inline constexpr int Incept = 1356;
inline constexpr int Step = 1357;
inline constexpr int Ascending = 1358;
inline constexpr int Descending = 1359;
inline constexpr int Default = 1360;
inline constexpr int OffsetFreq = 1361;
inline constexpr int Plus = 1362;
inline constexpr int Minus = 1363;
inline constexpr int DecodeTitle = 1364;
inline constexpr int EncodeTitle = 1365;
inline constexpr int Interval = 1366;
inline constexpr int Random = 1367;

// The memory map (rows of our own; its texts are the same in both languages)
inline constexpr int MemoryMapCaption = 1690;
inline constexpr int MemoryMapOk = 1691;
inline constexpr int MemoryMapCancel = 1692;

// The model dialog
inline constexpr int ModelInformation = 1368;
inline constexpr int ModelLabel = 1369;
inline constexpr int FrequencyLabel = 1370;

// The optional features window
inline constexpr int SquelchLevel = 1161;
inline constexpr int BatterySave = 1164;
inline constexpr int KeyBeep = 1165;
inline constexpr int VoxFrame = 1171;
inline constexpr int VoxGainLevel = 1173;
inline constexpr int VoxDelayTime = 1174;
inline constexpr int VoxInhibitOnReceive = 1177;
inline constexpr int Mode = 1178;
inline constexpr int Scan = 1195;
inline constexpr int TimeOutTimer = 1386;
inline constexpr int SecondsUnit = 1387;
inline constexpr int MinutesUnit = 1388;
inline constexpr int RogerTone = 1389;
inline constexpr int AutoPowerOff = 1390;
inline constexpr int ChannelDisplay = 1391;
inline constexpr int TimeOperation = 1392;
inline constexpr int CarrierOperation = 1393;
inline constexpr int HoursUnit = 1394;
inline constexpr int VfoMode = 1395;
inline constexpr int FrequencyMode = 1396;
inline constexpr int ChannelMode = 1397;
inline constexpr int ShowAlias = 1398;
inline constexpr int ShowFrequency = 1370;

// The radio link's messages (ours)
inline constexpr int LinkCannotOpen = 1620;
inline constexpr int LinkPermissionHint = 1621;
inline constexpr int LinkCannotSend = 1622;
inline constexpr int LinkNotOpen = 1623;
inline constexpr int LinkNoFrame = 1624;
inline constexpr int LinkIncompleteAnswer = 1625;
inline constexpr int LinkStillArriving = 1626;
inline constexpr int LinkWrongAnswer = 1627;
inline constexpr int LinkNoAnswer = 1628;
inline constexpr int LinkPortError = 1629;
inline constexpr int StepHandshake = 1630;
inline constexpr int StepEndFrame = 1631;
inline constexpr int StepReadChannel = 1632;
inline constexpr int StepReadSettings = 1633;
inline constexpr int StepWrite = 1634;
inline constexpr int StepOther = 1635;
inline constexpr int HandshakeSettingIgnored = 1636;

// Ours: channel lists as CSV and the printout (1750 ... 1779)
inline constexpr int ExportChannels = 1750;
inline constexpr int ImportChannels = 1751;
inline constexpr int CsvImportFailed = 1752;
inline constexpr int CsvChannelsImported = 1753;
inline constexpr int CsvImportChanges = 1754;
inline constexpr int CsvLine = 1755;
inline constexpr int CsvMoreProblems = 1756;
inline constexpr int CsvNotUtf8 = 1757;
inline constexpr int CsvTooLarge = 1758;
inline constexpr int CsvNoHeader = 1759;
inline constexpr int CsvMissingColumn = 1760;
inline constexpr int CsvColumnTwice = 1761;
inline constexpr int CsvQuoteNotClosed = 1762;
inline constexpr int CsvQuoteMisplaced = 1763;
inline constexpr int CsvFieldCount = 1764;
inline constexpr int CsvNotANumber = 1765;
inline constexpr int CsvLocationOutside = 1766;
inline constexpr int CsvLocationTwice = 1767;
inline constexpr int CsvOutOfBand = 1768;
inline constexpr int CsvNotOneOf = 1769;
inline constexpr int CsvDuplexOff = 1770;
inline constexpr int CsvUnknownTone = 1771;
inline constexpr int CsvUnknownDcsCode = 1772;
inline constexpr int CsvTooManyRows = 1773;
inline constexpr int CsvStoredAs = 1774;
inline constexpr int CsvEncodeToneAdded = 1775;
inline constexpr int PrintoutFile = 1776;
inline constexpr int PrintoutModel = 1777;
inline constexpr int PrintoutPage = 1778;
inline constexpr int PrintFailed = 1779;
// Ours (1410 ... 1424): files that could not be written.
inline constexpr int SaveFailed = 1410;     // "%1 was not saved: %2", the file and the system's reason
inline constexpr int PdfWriteFailed = 1411; // "Nothing was printed: %1 could not be written: %2"

// The test mode window (its caption is TestModeName)
inline constexpr int TuningItems = 1404;
inline constexpr int RfHighPower = 1268;
inline constexpr int RfMidPower = 1405;
inline constexpr int RfLowPower = 1269;
inline constexpr int MaxDeviation = 1271;
inline constexpr int Deviation = 1406; // after "QT" and "DQT", no space
inline constexpr int TestFrequency = 1245;
inline constexpr int Minimum = 1328;
inline constexpr int Maximum = 1329;
inline constexpr int Data = 1407;
inline constexpr int Run = 1408;
inline constexpr int CloseWindow = 1348;

// Ours (1425 ... 1449): what a write that stops, or must not start, leaves.
inline constexpr int BandHoldsNoChannel = 1425;
inline constexpr int BandHoldsTheOnlyChannel = 1426;
inline constexpr int RetryStartsOver = 1427;
inline constexpr int WriteStoppedPartWay = 1428;
inline constexpr int WriteStoppedBeforeWriting = 1429;
inline constexpr int VerifyFoundOneDifference = 1430;
inline constexpr int FleetResultDifferOne = 1431;
inline constexpr int OutOfBandRefusedOne = 1432;

// Ours (1780 ... 1819): the safety net - the Edit menu, undo steps, backups,
// recovery and recent files.
inline constexpr int MenuEdit = 1011; // shipped "&Edit"
inline constexpr int UndoStepCommand = 1780;
inline constexpr int RedoStepCommand = 1781;
inline constexpr int UndoCommand = 1782;
inline constexpr int RedoCommand = 1783;
inline constexpr int HistoryEditChannel = 1784;
inline constexpr int HistoryMoveChannelUp = 1785;
inline constexpr int HistoryMoveChannelDown = 1786;
inline constexpr int HistoryDeleteChannel = 1787;
inline constexpr int HistoryOpenFile = 1788;
inline constexpr int HistoryChannelEdits = 1789;
inline constexpr int HistoryRecover = 1790;
inline constexpr int OpenBackupCommand = 1791;
inline constexpr int BackupFailed = 1792;
inline constexpr int RecoveryFailed = 1793;
inline constexpr int OfferRecovery = 1794;
inline constexpr int RecentFileMissing = 1795;
inline constexpr int HistoryChangeModel = 1796;
inline constexpr int HistoryImportChannels = 1797;
inline constexpr int HistoryNew = 1112;              // shipped "New"
inline constexpr int HistoryRead = 1246;             // shipped "Read data from radio"
inline constexpr int HistoryOptionalFeatures = 1371; // shipped "Optional Features"
inline constexpr int HistoryBatchEdit = 1346;        // shipped "Batch ChannelEdit"
inline constexpr int HistoryMemoryMap = 1690;        // "Memory Map", ours of the memory map
// Ours (1600 ... 1619, 1700 ... 1749): the Port Devices dialog, the serial
// device list and the link diagnosis (each finding a cause and a remedy).
inline constexpr int PortDevicesCommand = 1600;
inline constexpr int PortDevicesCaption = 1601;
inline constexpr int PortDevicesPortHeader = 1602;
inline constexpr int PortDevicesDeviceHeader = 1603;
inline constexpr int PortDevicesStateHeader = 1604;
inline constexpr int PortDevicesEnvironmentWins = 1605;
inline constexpr int PortDevicesHelp = 1606;
inline constexpr int PortDevicesDefault = 1607;
inline constexpr int PortDevicesNoneFound = 1608;
inline constexpr int DiagnosisCause = 1609;
inline constexpr int DiagnosisRemedy = 1610;
inline constexpr int SerialNumberOf = 1611;
inline constexpr int FindingDeviceExists = 1700;
inline constexpr int FindingAccessOk = 1701;
inline constexpr int FindingNotHeld = 1702;
inline constexpr int FindingNoGrabber = 1703;
inline constexpr int FindingRadioAnswered = 1704;
inline constexpr int FindingDeviceMissing = 1705;
inline constexpr int RemedyChooseExisting = 1706;
inline constexpr int RemedyPlugCableIn = 1707;
inline constexpr int FindingNotCharacterDevice = 1708;
inline constexpr int RemedyChooseCableDevice = 1709;
inline constexpr int FindingNotInGroup = 1710;
inline constexpr int FindingGroupNotInSession = 1711;
inline constexpr int RemedyJoinGroup = 1712;
inline constexpr int RemedyLogInAgain = 1713;
inline constexpr int FindingNoAccess = 1714;
inline constexpr int RemedyAskForAccess = 1715;
inline constexpr int FindingHeldBy = 1716;
inline constexpr int RemedyCloseHolder = 1717;
inline constexpr int FindingLockedBy = 1718;
inline constexpr int FindingBusyUnknownHolder = 1719;
inline constexpr int RemedyBusyUnknownHolder = 1720;
inline constexpr int FindingBrlttyRunning = 1721;
inline constexpr int RemedyRemoveBrltty = 1722;
inline constexpr int FindingBrlttyInstalled = 1723;
inline constexpr int FindingModemManagerRunning = 1724;
inline constexpr int RemedyModemManager = 1725;
inline constexpr int FindingRadioSilent = 1726;
inline constexpr int RemedyRadioSilent = 1727;
inline constexpr int FindingEchoOnly = 1728;
inline constexpr int RemedyEchoOnly = 1729;
inline constexpr int FindingGarbage = 1730;
inline constexpr int RemedyGarbage = 1731;
inline constexpr int FindingSilentAfterAnswers = 1732;
inline constexpr int FindingCannotOpen = 1733;
inline constexpr int DeviceStateCanOpen = 1735;
inline constexpr int DeviceStateCannotOpen = 1736;
inline constexpr int DeviceStateMissing = 1737;
inline constexpr int DeviceStatePermission = 1738;
inline constexpr int DeviceStateHeldBy = 1739;
inline constexpr int DeviceStateNotCharacterDevice = 1741;
// Ours (1900 ... 1939): the band check, the channels outside the band and
// the verify after a write.
inline constexpr int BandNotUsable = 1900;
inline constexpr int OutOfBandIntro = 1901;
inline constexpr int OutOfBandChannelHeader = 1902;
inline constexpr int OutOfBandFrequencyHeader = 1903;
inline constexpr int OutOfBandEffectHeader = 1904;
inline constexpr int OutOfBandLeftOut = 1905;
inline constexpr int OutOfBandSimplex = 1906;
inline constexpr int WriteTheRest = 1907;
inline constexpr int OutOfBandCaption = 1908;
inline constexpr int OutOfBandSummary = 1909;
inline constexpr int VerifyAfterWriting = 1910;
inline constexpr int Verifying = 1911;
inline constexpr int VerifySucceeded = 1912;
inline constexpr int VerifyFoundDifferences = 1913;
inline constexpr int WrittenNotVerified = 1914;
inline constexpr int VerifyDifferenceLine = 1915;
inline constexpr int OutOfBandRefused = 1916;
inline constexpr int FindingUnusableBand = 1918;
inline constexpr int RemedyUnusableBand = 1919;
inline constexpr int ShowChanges = 1920;
inline constexpr int ShowChangesCaption = 1921;
// Ours (1640 ... 1669): comparing the image with a data file or the radio.
inline constexpr int CompareCommand = 1640;
inline constexpr int CompareCaption = 1641;
inline constexpr int CompareWith = 1642;
inline constexpr int CompareDataFileChoice = 1643;
inline constexpr int CompareBrowse = 1644;
inline constexpr int CompareRadioChoice = 1645;
inline constexpr int CompareRun = 1646;
inline constexpr int CompareSave = 1647;
inline constexpr int CompareClose = 1648;
inline constexpr int CompareDifference = 1649;
inline constexpr int CompareThisImage = 1650;
inline constexpr int CompareDataFile = 1651;
inline constexpr int CompareRadio = 1652;
inline constexpr int CompareToBeWritten = 1653;
inline constexpr int CompareChannelsGroup = 1654;
inline constexpr int CompareOptionsGroup = 1655;
inline constexpr int CompareBytesGroup = 1656;
inline constexpr int CompareChannelColumn = 1657;
inline constexpr int CompareChannelBytesOnly = 1658;
inline constexpr int CompareByte = 1659;
inline constexpr int CompareEmptyText = 1660;
inline constexpr int CompareSame = 1661;
inline constexpr int CompareOneDifference = 1662;
inline constexpr int CompareDifferences = 1663;
inline constexpr int CompareChooseFile = 1664;
inline constexpr int CompareReading = 1665;
inline constexpr int CompareSaveFailed = 1666;
inline constexpr int CompareNotRead = 1667;
inline constexpr int CompareSideLine = 1668;

// Ours (1840 ... 1889): the channel grid's block editing - selection, the
// clipboard, insert, delete, move, sort, find - its menu entries, undo
// steps, questions and messages.
inline constexpr int CutCommand = 1840;
inline constexpr int CopyCommand = 1841;
inline constexpr int PasteCommand = 1842;
inline constexpr int FillDownCommand = 1843;
inline constexpr int SelectAllChannelsCommand = 1844;
inline constexpr int InsertChannelCommand = 1845;
inline constexpr int DeleteChannelsCommand = 1846;
inline constexpr int SortChannelsMenu = 1847;
inline constexpr int SortByFrequencyCommand = 1848;
inline constexpr int SortByNameCommand = 1849;
inline constexpr int SortByToneCommand = 1850;
inline constexpr int FindCommand = 1851;
inline constexpr int FindNextCommand = 1852;
inline constexpr int FindPreviousCommand = 1853;
inline constexpr int DeleteMovesUpCommand = 1854;
inline constexpr int HistoryPasteChannels = 1855;
inline constexpr int HistoryCutChannels = 1856;
inline constexpr int HistoryPasteCells = 1857;
inline constexpr int HistoryFillDown = 1858;
inline constexpr int HistoryInsertChannel = 1859;
inline constexpr int HistoryDeleteChannels = 1860;
inline constexpr int HistoryMoveChannels = 1861;
inline constexpr int HistorySortByFrequency = 1862;
inline constexpr int HistorySortByName = 1863;
inline constexpr int HistorySortByTone = 1864;
inline constexpr int GridPastePastEnd = 1865;
inline constexpr int GridInsertPushesOut = 1866;
inline constexpr int GridDeleteHow = 1867;
inline constexpr int GridMoveUp = 1868;
inline constexpr int GridLeaveEmpty = 1869;
inline constexpr int GridPasteFailed = 1870;
inline constexpr int GridPasteChanges = 1871;
inline constexpr int GridNothingToPaste = 1872;
inline constexpr int GridCellAt = 1873;
inline constexpr int GridNotAName = 1874;
inline constexpr int GridFindLabel = 1875;
inline constexpr int GridFindNone = 1876;
inline constexpr int GridFindWrappedToFirst = 1877;
inline constexpr int GridFindWrappedToLast = 1878;
inline constexpr int GridFindHint = 1879;
// Ours (1480 ... 1509): the channel grid's cells pasted by position, the
// Delete key on cells, and offsets given without a Duplex column.
inline constexpr int GridBlockTooWide = 1480;
inline constexpr int GridCellsLeft = 1481;
inline constexpr int HistoryEmptyCells = 1482;
inline constexpr int CsvOffsetUnsigned = 1483;
inline constexpr int CsvOffsetAgainstDuplex = 1484;
// Ours (1890 ... 1899): the user guide.
inline constexpr int UserGuideCommand = 1890;
inline constexpr int UserGuideCaption = 1891;
inline constexpr int GuideMissing = 1892;
inline constexpr int GuideBack = 1893;
inline constexpr int GuideForward = 1894;
inline constexpr int GuideContents = 1895;

// Ours (1820 ... 1869): what the channel list import keeps and how it read
// the header, the batch edit's step, the test mode's failures and the link
// diagnosis after the handshake.
inline constexpr int CsvChannelsKept = 1820;
inline constexpr int CsvChannelKept = 1821;
inline constexpr int CsvColumnsAbsent = 1822;
inline constexpr int CsvNoKnownColumnComma = 1823;
inline constexpr int CsvNoKnownColumnSemicolon = 1824;
inline constexpr int CsvNoKnownColumnTab = 1825;
inline constexpr int CsvImportNotes = 1826;
inline constexpr int BatchStepSnapped = 1827;
inline constexpr int CsvChannelImported = 1828;
// Ours (1940 ... 1979): writing several radios at once, and the programming log.
inline constexpr int FleetWriteCommand = 1940;
inline constexpr int FleetWriteCaption = 1941;
inline constexpr int FleetDevicesLabel = 1942;
inline constexpr int FleetDevicePathLabel = 1943;
inline constexpr int FleetAddDevice = 1944;
inline constexpr int FleetDataFile = 1945;
inline constexpr int FleetStart = 1946;
inline constexpr int FleetRetryFailed = 1947;
inline constexpr int FleetStop = 1948;
inline constexpr int FleetDeviceHeader = 1949;
inline constexpr int FleetProgressHeader = 1950;
inline constexpr int FleetStateHeader = 1951;
inline constexpr int FleetResultHeader = 1952;
inline constexpr int FleetWaiting = 1953;
inline constexpr int FleetWriting = 1954;
inline constexpr int FleetWritten = 1955;
inline constexpr int FleetFailed = 1956;
inline constexpr int FleetStopped = 1957;
inline constexpr int FleetResultWritten = 1958;
inline constexpr int FleetResultVerified = 1959;
inline constexpr int FleetResultStopped = 1960;
inline constexpr int FleetResultDiffer = 1961;
inline constexpr int FleetOutOfBandChannels = 1962;
inline constexpr int FleetLogNotWritten = 1963;
inline constexpr int OpenLogFolderCommand = 1964;
inline constexpr int LogFolderNotOpened = 1965;
inline constexpr int FleetHelp = 1966;
inline constexpr int FindingSilentAfterOneAnswer = 1829;
inline constexpr int RemedyAskForAccessOnly = 1830;
inline constexpr int RemedyJoinGroupOnly = 1831;
inline constexpr int RemedyGiveExistingPort = 1832;
inline constexpr int RemedyGiveCablePort = 1833;
inline constexpr int FindingShortAfterHandshake = 1834;
inline constexpr int FindingWrongAfterHandshake = 1835;
inline constexpr int RemedyWrongAfterHandshake = 1836;
inline constexpr int FindingGoneAfterHandshake = 1837;
inline constexpr int RemedyGoneAfterHandshake = 1838;
// Ours (1980 ... 1989): what failed in the test mode.
inline constexpr int TuningReadFailed = 1980;
inline constexpr int TuningAdjustFailed = 1981;
inline constexpr int TuningSaveFailed = 1982;
inline constexpr int TuningLeaveFailed = 1983;
inline constexpr int TuningNoAnswer = 1984;
inline constexpr int TuningShortAnswer = 1985;
inline constexpr int TuningPortFailed = 1986;
inline constexpr int TuningValueStillLive = 1987;
inline constexpr int PrintoutModelNotSet = 1988; // the printout's model line for an image without one
// Ours (1990 ... 1999): captions with access keys where the shipped ones have
// none, and names for screen readers.
inline constexpr int EnglishCommand = 1990;
inline constexpr int ChineseCommand = 1991;
// The Clone menu: Alt+C belongs to Cancel and Close in the child windows.
inline constexpr int CloneMenu = 1992;
// What a screen reader calls the controls that have no caption or label.
inline constexpr int FleetRadiosName = 1993;
inline constexpr int DifferencesName = 1994;
inline constexpr int PreviewPageName = 1995;
inline constexpr int PreviewPagesName = 1996;
// Ours (1510 ... 1549): the child windows by keyboard and screen reader.
inline constexpr int GuideClose = 1510;
inline constexpr int BatchEncodeToneName = 1511;    // the ENCODE tone list, which has no label
inline constexpr int PortDevicesDiagnosisOf = 1512; // %1 the port (COM1)
inline constexpr int CompareFileName = 1513;        // the Compare window's file field
inline constexpr int FieldOfOption = 1514;          // %1 the option button the field belongs to
// Ours (1550 ... 1564): radios checked against a data file.
inline constexpr int CheckFileAsWritten = 1550; // the side of a check that is the data file as written
inline constexpr int CheckBandNothingWritten = 1551; // %1 %2 the band's limits in MHz
// Ours (1565 ... 1579): a fleet's radios written again one at a time, and
// checked against the data file.
inline constexpr int FleetWriteAgain = 1565;
inline constexpr int FleetRadioIdHeader = 1566;
inline constexpr int FleetTally = 1567; // %1 written, %2 of them verified, %3 failed
inline constexpr int FleetWriteAgainHelp = 1568;
inline constexpr int FleetCheckCommand = 1569;
inline constexpr int FleetReading = 1570;
inline constexpr int FleetSame = 1571;
inline constexpr int FleetDiffers = 1572;
inline constexpr int FleetCheckSame = 1573;
inline constexpr int FleetCheckDiffers = 1574; // %1 the number of differences
inline constexpr int FleetCheckDiffersOne = 1575;
inline constexpr int FleetCheckHelp = 1576;
inline constexpr int FleetCheckCaption = 1577; // %1 the device
inline constexpr int FleetCheckStopped = 1578;
inline constexpr int FleetShowDifferences = 1579;
} // namespace TextId
