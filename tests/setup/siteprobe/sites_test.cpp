// Sites, virtual directories and port checks through the exports, on the
// metabase stand-in.

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "harness/free_port.h"
#include "platform/iis/metabase.h"
#include "setup_store.h"
#include "siteprobe/siteprobe.h"

namespace {

namespace iis = crest::iis;
using iis::MetaObject;
using iis::PropertyValue;

// Creates, changes, scans and deletes sites through the exports, and reads the metabase back with
// Get and CountChildren. FTP sites are kind 1 under MSFTPSVC and web sites kind 2 under W3SVC,
// containers that SetUp makes before anything else. Some tests make storing fail on purpose
// through a switch that lies outside the fixture, so TearDown turns it off even when a test
// stopped early. The last test leaves the metabase and uses a real socket.
class SitesTest : public setup_test::SetupStoreTest {
  protected:
    void SetUp() override {
        SetupStoreTest::SetUp();
        EnsureServiceContainers();
    }
    void TearDown() override {
        iis::FailSetInfoAfterForTesting(-1);
        SetupStoreTest::TearDown();
    }
    // A missing object and an unset property come back as two different marker texts, so a failed
    // comparison tells which it was and nothing is read through an empty object.
    static PropertyValue Get(const std::string& path, const char* property) {
        const auto object = MetaObject::Open(path);
        if (!object) return PropertyValue(std::string("<no object>"));
        return object->Get(property).value_or(PropertyValue(std::string("<unset>")));
    }
    // A missing object also counts as 0, so a zero does not prove that the path exists.
    static std::size_t CountChildren(const std::string& path) {
        const auto object = MetaObject::Open(path);
        return object ? object->Children().size() : 0;
    }
};

const PropertyValue kTrue(true);
const PropertyValue kFalse(false);

TEST_F(SitesTest, AnFtpSiteIsBoundClosedToAnonymousAndReadWrite) {
    ASSERT_EQ(CreateFtpSite("5", ":21", "CrDefault_Ftp", "C:\\Inetpub\\ftproot", "/logs"), 1);
    // The single binding text is stored as a list of one.
    EXPECT_EQ(Get("MSFTPSVC/5", "ServerBindings"), PropertyValue(iis::TextList{":21:"}));
    EXPECT_EQ(Get("MSFTPSVC/5", "AllowAnonymous"), kFalse);
    EXPECT_EQ(Get("MSFTPSVC/5", "ServerComment"), PropertyValue(std::string("CrDefault_Ftp")));
    EXPECT_EQ(Get("MSFTPSVC/5", "ServerState"), PropertyValue(iis::kServerStarted));
    EXPECT_EQ(Get("MSFTPSVC/5/Root", "AccessRead"), kTrue);
    EXPECT_EQ(Get("MSFTPSVC/5/Root", "AccessWrite"), kTrue);
    EXPECT_EQ(Get("MSFTPSVC/5/Root", "Path"), PropertyValue(std::string("C:\\Inetpub\\ftproot")));
    // The key alone decides: another port does not help.
    EXPECT_EQ(CreateFtpSite("5", ":2121", "again", "C:\\x", ""), 0);  // the key is taken
    EXPECT_EQ(CreateFtpSite("6", nullptr, "c", "C:\\x", ""), 0);
}

TEST_F(SitesTest, AWebDirectoryMadeTwiceReplacesItself) {
    ASSERT_EQ(CreateWebSite("2", ":80", "CrDefault_Http", "C:\\Inetpub\\wwwroot", "", nullptr), 1);
    EXPECT_EQ(Get("W3SVC/2/Root", "AppIsolated"), PropertyValue(std::int32_t{0}));
    auto old_dir = MetaObject::Open("W3SVC/2/Root");
    // Plants a directory with a property the export never sets. If the export only updated what it
    // found, "Custom" would still be there afterwards.
    auto stray = old_dir->Create("IIsWebVirtualDir", "CrFtp");
    stray->Put("Custom", PropertyValue(std::string("old")));
    ASSERT_EQ(stray->SetInfo(), iis::MetaStatus::kOk);

    EXPECT_EQ(CreateWebDir("2", "CrFtp", "C:\\CRFTP", "index.aspx"), 1);
    EXPECT_EQ(CreateWebDir("2", "CrFtp", "C:\\CRFTP", "index.aspx"), 1);
    const std::string dir = "W3SVC/2/Root/CrFtp";
    EXPECT_EQ(Get(dir, "Custom"), PropertyValue(std::string("<unset>")));
    EXPECT_EQ(Get(dir, "AccessRead"), kTrue);
    EXPECT_EQ(Get(dir, "AccessWrite"), kFalse);
    EXPECT_EQ(Get(dir, "AccessScript"), kTrue);
    EXPECT_EQ(Get(dir, "AspEnableParentPaths"), kTrue);
    EXPECT_EQ(Get(dir, "AppFriendlyName"), PropertyValue(std::string("CrFtp")));
    // The requested document goes in front of the fixed list, and a default already in that list
    // is not moved.
    EXPECT_EQ(
        Get(dir, "DefaultDoc"),
        PropertyValue(std::string("index.aspx,Default.aspx,Default.htm,Default.asp,index.htm")));
    // The planted directory and two calls under the same name leave a single child.
    EXPECT_EQ(CountChildren("W3SVC/2/Root"), 1u);
    EXPECT_EQ(Results(), "创建Web虚拟目录成功！\r\n创建Web虚拟目录成功！\r\n");

    EXPECT_EQ(DeleteWebDir("2", "CrFtp"), 1);
    // Nothing is left to delete the second time, which counts as failure.
    EXPECT_EQ(DeleteWebDir("2", "CrFtp"), 0);
    EXPECT_EQ(CountChildren("W3SVC/2/Root"), 0u);
}

TEST_F(SitesTest, TheDefaultDocumentsOfBothForms) {
    const std::string list = "Default.aspx,Default.htm,Default.asp,index.htm";
    ASSERT_EQ(CreateWebSiteEx("11", ":81", "a", "C:\\a", "", "Pool", "", "1"), 1);
    ASSERT_EQ(CreateWebSiteEx("12", ":82", "b", "C:\\b", "", nullptr, "Index.aspx", "1"), 1);
    ASSERT_EQ(CreateWebSiteEx("13", ":83", "c", "C:\\c", "", nullptr, "Index.aspx"), 1);
    // An empty document name adds nothing, not even a leading comma.
    EXPECT_EQ(Get("W3SVC/11/Root", "DefaultDoc"), PropertyValue(list));
    EXPECT_EQ(Get("W3SVC/11/Root", "AppPoolId"), PropertyValue(std::string("Pool")));
    EXPECT_EQ(Get("W3SVC/11", "LogType"), PropertyValue(std::int32_t{1}));
    EXPECT_EQ(Get("W3SVC/12/Root", "DefaultDoc"), PropertyValue("Index.aspx," + list));
    // Site 13 was made without the last argument and still gets the same list as site 12.
    EXPECT_EQ(Get("W3SVC/13/Root", "DefaultDoc"), PropertyValue("Index.aspx," + list));
    // A null pool leaves the property unset instead of storing an empty text.
    EXPECT_EQ(Get("W3SVC/13/Root", "AppPoolId"), PropertyValue(std::string("<unset>")));
}

TEST_F(SitesTest, ASiteWhoseRootCannotBeStoredFailsAndIsNotStarted) {
    for (int kind : {1, 2}) {
        // The number says how many stores still succeed before one fails: 1 lets the site through,
        // 0 fails at once, and -1 turns the failure off.
        iis::FailSetInfoAfterForTesting(1);  // the site is stored, its root is not
        const int made = kind == 1 ? CreateFtpSite("20", ":21", "f", "C:\\f", "")
                                   : CreateWebSite("20", ":80", "w", "C:\\w", "", nullptr);
        iis::FailSetInfoAfterForTesting(-1);
        EXPECT_EQ(made, 0) << kind;
        const std::string site = std::string(kind == 1 ? "MSFTPSVC" : "W3SVC") + "/20";
        // The site stays in the metabase after the failure; only its start is held back.
        EXPECT_EQ(Get(site, "ServerComment"), PropertyValue(std::string(kind == 1 ? "f" : "w")));
        EXPECT_EQ(Get(site, "ServerState"), PropertyValue(std::string("<unset>")));
    }
    ASSERT_EQ(CreateFtpSite("21", ":21", "f", "C:\\f", ""), 1);
    // The site and its root are already stored, so the failure hits the virtual directory itself.
    iis::FailSetInfoAfterForTesting(0);
    EXPECT_EQ(CreateFtpVirtualDirection("21", "crwftp", "/tmp/crwftp"), 0);
    iis::FailSetInfoAfterForTesting(-1);
    // The success line must not be written for a directory that was not stored.
    EXPECT_EQ(Results(), "");
}

TEST_F(SitesTest, KeysAndNamesThatWouldReachAnotherObjectAreRefused) {
    ASSERT_EQ(CreateFtpSite("1", ":21", "f", "C:\\f", ""), 1);
    // Joined into a path, this key would lead to the root folder of site 1 instead of naming a new
    // site.
    EXPECT_EQ(CreateFtpSite("1/Root", ":21", "x", "C:\\x", ""), 0);
    // An empty key would leave only the path of the service itself.
    EXPECT_EQ(CreateFtpSite("", ":21", "x", "C:\\x", ""), 0);
    EXPECT_EQ(CreateFtpVirtualDirection("1", "a/b", "/x"), 0);
    // Both slashes are refused as separators.
    EXPECT_EQ(CreateFtpVirtualDirection("1", "a\\b", "/x"), 0);
    EXPECT_EQ(CreateFtpVirtualDirection("1/Root", "x", "/x"), 0);
    EXPECT_EQ(DeleteSite(1, "1/Root"), 0);
    // The two dots would climb out of the pool container towards the FTP service.
    EXPECT_EQ(CreateAppPool("../MSFTPSVC"), 0);
    EXPECT_EQ(CountChildren("MSFTPSVC/1/Root"), 0u);
    // Site 1 is still the only one, so neither the refused creations nor the refused deletion
    // changed the tree.
    EXPECT_EQ(CountChildren("MSFTPSVC"), 1u);
}

TEST_F(SitesTest, FtpDirectoriesAndSiteChanges) {
    ASSERT_EQ(CreateFtpSite("3", ":21", "f", "C:\\f", ""), 1);
    EXPECT_EQ(CreateFtpVirtualDirection("3", "crwftp", "/srv/crwftp"), 1);
    EXPECT_EQ(Get("MSFTPSVC/3/Root/crwftp", "AccessWrite"), kTrue);
    EXPECT_EQ(DeletFtpVirtualDirection("3", "crwftp"), 1);
    EXPECT_EQ(Results(), "创建Ftp虚拟目录成功！\r\n\r\n删除Ftp虚拟目录成功！\r\n\r\n");

    // Stopped first, so that the started state below can only come from ModifySiteIP.
    MetaObject::Open("MSFTPSVC/3")->Stop();
    EXPECT_EQ(ModifySiteIP(1, "3", ":8221"), 1);
    EXPECT_EQ(Get("MSFTPSVC/3", "ServerBindings"), PropertyValue(iis::TextList{":8221:"}));
    EXPECT_EQ(Get("MSFTPSVC/3", "ServerState"), PropertyValue(iis::kServerStarted));
    // Site 3 exists only as an FTP site.
    EXPECT_EQ(ModifySiteIP(2, "3", ":80"), 0);

    auto site = MetaObject::Open("MSFTPSVC/3");
    // Creation already leaves this false, so it is set to true to give SetDefaultFtpSite something
    // to change.
    site->Put("AllowAnonymous", PropertyValue(true));
    site->SetInfo();
    EXPECT_EQ(SetDefaultFtpSite("3"), 1);
    EXPECT_EQ(Get("MSFTPSVC/3", "AllowAnonymous"), kFalse);
    EXPECT_EQ(SetDefaultFtpSite("4"), 0);
    EXPECT_EQ(SetWebSiteLog("/var/log/web"), 1);
    // The log folder is set on the web service as a whole, not on one site.
    EXPECT_EQ(Get("W3SVC", "LogFileDirectory"), PropertyValue(std::string("/var/log/web")));
}

TEST_F(SitesTest, DeleteSiteWithAnUnknownKindChangesNothing) {
    ASSERT_EQ(CreateWebSite("4", ":80", "w", "C:\\w", "", nullptr), 1);
    EXPECT_EQ(DeleteSite(3, "4"), 0);
    // Key 4 is looked up under the FTP service only, so the web site of that number survives.
    EXPECT_EQ(DeleteSite(1, "4"), 0);       // not an FTP site
    EXPECT_EQ(CountChildren("W3SVC"), 2u);  // the site and the pools
    EXPECT_EQ(DeleteSite(2, "4"), 1);
    EXPECT_EQ(CountChildren("W3SVC"), 1u);
}

TEST_F(SitesTest, ScansFindNumbersAndPortsOfTheirKind) {
    ASSERT_EQ(CreateWebSite("5", ":80:", "w", "C:\\w", "", nullptr), 1);
    // Numbers are separate for each kind: the web site 5 does not make 5 taken for FTP.
    EXPECT_EQ(ScanSiteID(1, 5), 0);
    EXPECT_EQ(ScanSiteID(2, 5), 1);
    ASSERT_EQ(CreateFtpSite("5", ":21", "f", "C:\\f", ""), 1);
    EXPECT_EQ(ScanSiteID(1, 5), 1);
    // An unknown kind gives -1, to be told apart from 0 for a number that is free.
    EXPECT_EQ(ScanSiteID(3, 5), -1);

    // The port has to be found after an address and without a closing colon.
    ASSERT_EQ(CreateWebSite("6", "10.0.0.5:8080", "x", "C:\\x", "", nullptr), 1);
    EXPECT_EQ(ScanSitePort(2, 8080), 1);
    auto site = MetaObject::Open("W3SVC/6");
    site->Put("ServerBindings", PropertyValue(iis::TextList{"10.0.0.5:80:host"}));
    site->SetInfo();
    auto five = MetaObject::Open("W3SVC/5");
    // Stored as a plain text and not as a list, a form the scan must read as well.
    five->Put("ServerBindings", PropertyValue(std::string(":8080:")));
    five->SetInfo();
    EXPECT_EQ(ScanSitePort(2, 80), 1);    // 10.0.0.5:80:host
    EXPECT_EQ(ScanSitePort(2, 8080), 1);  // :8080:
    // 808 is the start of 8080, so this fails if ports are compared as parts of text.
    EXPECT_EQ(ScanSitePort(2, 808), 0);
    EXPECT_EQ(ScanSitePort(1, 80), 0);

    ASSERT_EQ(MetaObject::Machine().Delete("IIsFtpService", "MSFTPSVC"), iis::MetaStatus::kOk);
    ::testing::internal::CaptureStdout();
    // With the service container gone the scan cannot answer, which is -1 and not "port unused".
    EXPECT_EQ(ScanSitePort(1, 21), -1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Error in get web3svc object \n");
    EXPECT_EQ(ScanSiteID(1, 5), -1);
}

TEST_F(SitesTest, ListenPortSeesAProgramThatHoldsThePort) {
    // A port the harness reserved: no other test takes it, and it lies below
    // the kernel's range for client sockets, so it is still free once closed
    // (a kernel-chosen port could be handed to another socket in between).
    // The holder takes it with SO_REUSEADDR: an earlier user's closed
    // connections may still linger on a port the harness found free.
    const int port = crest::harness::FreeLoopbackPort();
    ASSERT_NE(port, 0);
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const int on = 1;
    ASSERT_EQ(::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof(on)), 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // Bound to loopback only, so the check has to notice a holder that does not listen on every
    // address.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::listen(fd, 1), 0);
    // 0 means that the port is held, and 1, once the socket is closed, that it is free.
    EXPECT_EQ(ListenPort(port), 0);
    ::close(fd);
    EXPECT_EQ(ListenPort(port), 1);
    EXPECT_EQ(ListenPort(crest::harness::FreeLoopbackPort()), 1);
    // Above the highest port, 65535. Cut to 16 bits it would become 70000 - 65536 = 4464, and the
    // answer would be about another port.
    EXPECT_EQ(ListenPort(70000), 0);
}

}  // namespace
