#pragma once

#include <Qt>

// The file list's row record: its columns and the item data roles it carries.
// A row is one top-level item of the main window's file list; everything known
// about a conversion job is stored in these columns and roles (see conversionjob.h).
// The role numbers are fixed (32 to 51): Qt 5 uses none of them for its own roles.

// Columns of a row.
enum JobColumn : int {
    CheckColumn = 0,      // check state: checked = in the next batch
    NameColumn = 1,       // source file name; carries the settings roles below
    StatusColumn = 2,     // "Ready", "waiting", ""; progress bar or status picture
    OriginalColumn = 3,   // source duration "HH:MM:SS"; carries the probe and target roles
    OutputColumn = 4,     // duration of the output (trimmed length after a trim)
    SizeColumn = 5,       // estimated output size ("82.6MB", "0.9GB")
    OutputFileColumn = 6, // output file name without its folder
    JobColumnCount = 9    // columns 7 and 8 exist but stay hidden and empty
};

// Roles of NameColumn: the job's settings. All values are QStringLists.
enum NameColumnRole : int {
    EncoderArgsRole = 32,             // the complete encoder argument list
    ComboIndexesRole = 33,            // 11 decimal indices, "-1" = no current item
    VcodecItemsRole = 34,
    VSizeItemsRole = 35,
    VBitrateItemsRole = 36,
    VframeRateItemsRole = 37,
    VaspectItemsRole = 38,
    AcodecItemsRole = 39,
    ASamplerateItemsRole = 40,
    ABitrateItemsRole = 41,
    AChannelsItemsRole = 42,
    ProfileDetailsItemsRole = 43,
    EditListRole = 50,                // 6 strings, see EditListElement
    WatermarkTextRole = 51            // QString: "-watermark ..." of the last edit answer
};

// Elements of ComboIndexesRole, one per settings list.
enum ComboIndexElement : int {
    ProfileDeviceIndex = 0,
    ProfileDetailsIndex = 1,
    VcodecIndex = 2,
    VSizeIndex = 3,
    VBitrateIndex = 4,
    VframeRateIndex = 5,
    VaspectIndex = 6,
    AcodecIndex = 7,
    ASamplerateIndex = 8,
    ABitrateIndex = 9,
    AChannelsIndex = 10,
    ComboIndexCount = 11
};

// Elements of EditListRole.
enum EditListElement : int {
    EditSaturation = 0,    // "1" = unchanged
    EditBrightness = 1,    // "0" = unchanged
    EditContrast = 2,      // "1" = unchanged
    EditSourcePath = 3,    // the value after "-i" when the default was built
    EditScriptPath = 4,    // <program>/tmp/avsifileN.avs
    EditWatermarkPath = 5, // the same with ".png"
    EditListSize = 6
};

// Role of StatusColumn: "finished", "error" or "stopped".
enum StatusColumnRole : int {
    StatusWordRole = 33
};

// Roles of OriginalColumn: source facts and target values, all QStrings.
enum OriginalColumnRole : int {
    SourceFormatRole = 33,        // source extension, lower case
    SourceFrameSizeRole = 34,     // "WxH"; "" without video
    SourceVideoCodecRole = 35,
    SourceAudioCodecRole = 36,
    SourceFrameRateRole = 37,     // the number before "tbr"
    SourceBitrateRole = 38,       // overall kb/s
    SourceFileSizeRole = 39,      // MB, three decimals
    FormatLabelRole = 40,         // "MP4", "AVI", ...
    TargetSizeRole = 41,
    TargetVideoCodecRole = 42,
    TargetAudioCodecRole = 43,
    TargetFrameRateRole = 44,
    TargetVideoBitrateRole = 45,  // kbit/s
    EstimatedSizeRole = 46,       // MB, three decimals
    DurationSecondsRole = 47,     // whole seconds
    SourceAudioBitrateRole = 48,  // kb/s
    TargetAudioBitrateRole = 49,  // kbit/s
    DisplayRatioRole = 50,        // three decimals
    DurationExactRole = 51        // seconds with tenths
};

// Status words of StatusWordRole.
inline constexpr const char *statusFinished = "finished";
inline constexpr const char *statusError = "error";
inline constexpr const char *statusStopped = "stopped";
