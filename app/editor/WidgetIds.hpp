#pragma once
// The ids of the panels' widgets, by which the commands find them again.
// The header editor's text fields take theirs from HeaderFields.hpp.

namespace fumenta::WidgetId {

// The tool panel: files.
inline constexpr const char16_t* NewFile = u"new-file";
inline constexpr const char16_t* OpenFile = u"open-file";
inline constexpr const char16_t* SaveFile = u"save-file";
inline constexpr const char16_t* SaveFileAs = u"saveas-file";
inline constexpr const char16_t* EditHeader = u"edit-header";
inline constexpr const char16_t* RunSimulator = u"run-simulator";

// The tool panel: grid.
inline constexpr const char16_t* Zoom = u"zoom";
inline constexpr const char16_t* ZoomRatio = u"zoom-ratio";
inline constexpr const char16_t* DivisionDown = u"division-down";
inline constexpr const char16_t* Division = u"division";
inline constexpr const char16_t* DivisionUp = u"division-up";
inline constexpr const char16_t* ShowInfo = u"show-info";

// The tool panel: notes, tempo marks and measures.
inline constexpr const char16_t* ChannelDown = u"channel-down";
inline constexpr const char16_t* Channel = u"channel";
inline constexpr const char16_t* ChannelUp = u"channel-up";
inline constexpr const char16_t* Tempo = u"tempo";
inline constexpr const char16_t* AddMeasure = u"add-measure";
inline constexpr const char16_t* RemoveMeasure = u"remove-measure";
inline constexpr const char16_t* MeasureRhythm = u"measure-rhythm";
inline constexpr const char16_t* SetRhythm = u"set-rhythm";
inline constexpr const char16_t* RemoveRhythm = u"remove-rhythm";

// The tool panel: the song.
inline constexpr const char16_t* PlayMusic = u"play-music";
inline constexpr const char16_t* MusicTime = u"music-time";
inline constexpr const char16_t* SeekMusic = u"seek-music";

// The header panel's buttons.
inline constexpr const char16_t* HeaderCancel = u"cancel";
inline constexpr const char16_t* HeaderSave = u"save";

} // namespace fumenta::WidgetId
