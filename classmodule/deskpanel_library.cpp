// libdeskpanel.so: the exports are deskpanel_lectern's, taken in whole. The
// module log leaves by itself when the library is unloaded or the process
// ends (module_logger.cpp), before the logger registry it is registered in.
