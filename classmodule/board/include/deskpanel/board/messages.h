#pragma once
// The private window messages between the class module's windows. What a
// command code in lParam means belongs to the window that receives it.

#include "platform/win/types.h"

namespace deskpanel {

// lParam: a command code of the receiver (some codes carry a value in wParam).
inline constexpr crest::win::MessageId UM_WND_COMMAND = 2224;
// A pen colour and width block for a pen window (payload, the receiver frees it).
inline constexpr crest::win::MessageId UM_SET_PEN_STYLE = 2225;
// The converted local materials, to the owner of the local-material browser.
inline constexpr crest::win::MessageId UM_LOCAL_MATERIAL_LIST = 2225;
// lParam: an eraser size code 1 to 3 between the pen windows; to a drawing
// board, the size in pixels.
inline constexpr crest::win::MessageId UM_SET_ERASER_SIZE = 2226;
// A chosen administrative class (payload) for the roll call.
inline constexpr crest::win::MessageId UM_CHANGE_CLASS = 2227;
// wParam an index, the name as payload.
inline constexpr crest::win::MessageId UM_CHANGE_SUBJECT = 2235;
inline constexpr crest::win::MessageId UM_CHANGE_BOOK = 2236;
// Posted by the preview's media player from its own threads.
inline constexpr crest::win::MessageId UM_MEDIA_PLAYING = 1025;
inline constexpr crest::win::MessageId UM_MEDIA_POSITION = 1026;
inline constexpr crest::win::MessageId UM_MEDIA_END = 1027;

}  // namespace deskpanel
