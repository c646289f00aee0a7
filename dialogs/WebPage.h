// The product web page: Help > "Corvel Online..." opens it and the About box
// shows it. The project has no page yet; this is a placeholder on a reserved
// domain.
#pragma once

inline constexpr const char* kCorvelOnlineAddress = "https://corvel-painter.example.org/";
