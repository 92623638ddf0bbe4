#include "shell/mac_list.h"

#include <glog/logging.h>
#include <tinyxml2.h>

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <mutex>

#include "base/text_helpers.h"
#include "platform/proc/folders.h"

namespace lectern {
namespace {

namespace fs = std::filesystem;

std::mutex g_mac_file_mutex;  // guards every read and rewrite of a MAC list file

std::string ChildText(const tinyxml2::XMLElement* parent, const char* name) {
    const tinyxml2::XMLElement* child = parent->FirstChildElement(name);
    const char* text = child != nullptr ? child->GetText() : nullptr;
    return text != nullptr ? AnsiToWide(text) : std::string();
}

std::string SetAsideName(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm t{};
    localtime_r(&now, &t);
    char stamp[32];
    std::snprintf(stamp, sizeof(stamp), "%04d%02d%02d_%02d%02d%02d", t.tm_year + 1900, t.tm_mon + 1,
                  t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec);
    std::string aside = path + ".bad-" + stamp;
    for (int n = 2; fs::exists(aside); ++n)
        aside = path + ".bad-" + stamp + "-" + std::to_string(n);
    return aside;
}

// A file that holds bytes but does not parse is moved aside before a new one
// is written in its place.
void KeepAside(const std::string& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0) return;
    const std::string aside = SetAsideName(path);
    fs::rename(path, aside, ec);
    if (ec) {
        LOG(ERROR) << "MAC list file could not be kept aside: " << path << " (" << ec.message()
                   << ")";
    } else {
        LOG(ERROR) << "MAC list file was not well-formed, kept as: " << aside;
    }
}

bool SaveReplacing(tinyxml2::XMLDocument& doc, const std::string& path) {
    const std::string temp = path + ".tmp";
    if (doc.SaveFile(temp.c_str(), false) != tinyxml2::XML_SUCCESS) {
        LOG(ERROR) << "MAC list file could not be written: " << temp;
        return false;
    }
    std::error_code ec;
    fs::rename(temp, path, ec);
    if (ec) {
        LOG(ERROR) << "MAC list file could not be replaced: " << path << " (" << ec.message()
                   << ")";
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace

std::string MacListPath() { return crest::proc::DataFolder() + "/Mac.xml"; }

void ReadMacsOfUser(const std::string& path, const std::string& user_id,
                    std::vector<std::string>& macs) {
    macs.clear();
    std::lock_guard lock(g_mac_file_mutex);
    tinyxml2::XMLDocument doc;
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        LOG(ERROR) << "载入文件失败：" << path;
        return;
    }
    const tinyxml2::XMLElement* root = doc.FirstChildElement();
    if (root == nullptr) {
        LOG(ERROR) << "读取根元素失败：" << path;
        return;
    }
    for (const tinyxml2::XMLElement* entry = root->FirstChildElement("MAC"); entry != nullptr;
         entry = entry->NextSiblingElement()) {
        if (ChildText(entry, "userid") != user_id) continue;
        std::string mac = ChildText(entry, "mac");
        bool known = false;
        for (const std::string& m : macs) known = known || m == mac;
        if (!known) macs.push_back(std::move(mac));
    }
}

bool AppendMacEntry(const std::string& path, const std::string& user_id, const std::string& mac) {
    std::lock_guard lock(g_mac_file_mutex);
    tinyxml2::XMLDocument doc;
    tinyxml2::XMLElement* root = nullptr;
    if (doc.LoadFile(path.c_str()) != tinyxml2::XML_SUCCESS) {
        LOG(ERROR) << "载入文件失败：" << path;
        KeepAside(path);
        doc.Clear();
    } else {
        LOG(INFO) << "载入文件成功：" << path;
        root = doc.FirstChildElement();
    }
    if (root == nullptr) root = doc.InsertEndChild(doc.NewElement("MACs"))->ToElement();

    tinyxml2::XMLElement* entry = doc.NewElement("MAC");
    entry->SetAttribute("name", "MAC");
    tinyxml2::XMLElement* user = doc.NewElement("userid");
    user->SetText(WideToAnsi(user_id).c_str());
    tinyxml2::XMLElement* address = doc.NewElement("mac");
    address->SetText(WideToAnsi(mac).c_str());
    entry->InsertEndChild(user);
    entry->InsertEndChild(address);
    root->InsertEndChild(entry);
    return SaveReplacing(doc, path);
}

}  // namespace lectern
