// The one source of a precompiled-header host target (CresthallPch.cmake):
// the header is built for it and other targets reuse it.
int main() { return 0; }
