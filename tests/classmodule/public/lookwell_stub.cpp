// A stand-in of the outside FTP-account component: reports a fixed account,
// with the service address it was asked as the user name.
#include <cstddef>
#include <cstdio>

extern "C" __attribute__((visibility("default"))) int GetFtpServerInfo(const char* service_address,
                                                                       char* host, char* port,
                                                                       char* user, char* password,
                                                                       std::size_t capacity) {
    std::snprintf(host, capacity, "%s", "10.1.1.1");
    std::snprintf(port, capacity, "%s", "2121");
    std::snprintf(user, capacity, "%s", service_address);
    std::snprintf(password, capacity, "%s", "res-pass");
    return 1;
}
