// The web.config exports: files before and after, and the two checks.

#include <filesystem>
#include <functional>

#include "harness/files.h"
#include "setup_store.h"
#include "siteprobe/siteprobe.h"

namespace {

using crest::harness::ReadFile;
using crest::harness::WriteFile;

// The value "old" is a marker: a case that expects this block unchanged proves that the connection
// string was not rewritten.
const std::string kConnections =
    "  <connectionStrings>\n"
    "    <add name=\"main\" connectionString=\"old\" />\n"
    "  </connectionStrings>\n";

// Each entry must bring its own indentation and line end. With an empty argument the result is a
// section with start and end tags and nothing between them, which is not the same input as a
// missing section.
std::string Settings(const std::string& entries) {
    return "  <appSettings>\n" + entries + "  </appSettings>\n";
}

std::string Config(const std::string& body) {
    return "<configuration>\n" + body + "</configuration>\n";
}

struct EditCase {
    const char* label;
    std::string before;
    // Receives the folder, not the file; the functions called here find web.config in it
    // themselves.
    std::function<void(const char* folder)> edit;
    std::string after;
};

class WebConfigEditTest : public setup_test::SetupStoreTest,
                          public ::testing::WithParamInterface<EditCase> {};

// The whole file is compared as text, so indentation, line ends and the spacing of untouched
// entries are part of what each case checks.
TEST_P(WebConfigEditTest, ChangesTheFileAsItShould) {
    const EditCase& c = GetParam();
    const std::string folder = dir().File("site");
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(WriteFile(folder + "/web.config", c.before));
    // Set for every case, but only built_in_account expects it in its output. The semicolon and
    // the quote are there to force quoting in the connection string.
    SetSetting("DbPassword", "Db;Secret\"1");
    c.edit(folder.c_str());
    EXPECT_EQ(ReadFile(folder + "/web.config"), c.after);
}

std::vector<EditCase> EditCases() {
    // Existing entries end in " />" while added ones end in "/>", so the expected text shows which
    // entries were edited in place and which are new.
    const std::string two = Settings(
        "    <add key=\"k1\" value=\"old1\" />\n"
        "    <add key=\"other\" value=\"x\" />\n");
    std::vector<EditCase> cases;
    // k1 exists and gets its new value where it stands; k2 does not, so it is appended after the
    // last entry with the same indentation.
    cases.push_back({"found_replaced_missing_added", Config(kConnections + two),
                     [](const char* f) {
                         SetVirDirConnectEx(f, "srv", "db", "sa", "pw", "k1", "v1", "k2", "v2");
                     },
                     Config("  <connectionStrings>\n"
                            "    <add name=\"main\" "
                            "connectionString=\"server=srv;database=db;uid=sa;pwd=pw;\" />\n"
                            "  </connectionStrings>\n" +
                            Settings("    <add key=\"k1\" value=\"v1\" />\n"
                                     "    <add key=\"other\" value=\"x\" />\n"
                                     "    <add key=\"k2\" value=\"v2\"/>\n"))});
    // Unquoted, the password a;uid=x would end at the semicolon and bring in a second uid. It is
    // therefore put in double quotes, which appear as &quot; inside the XML attribute.
    cases.push_back(
        {"password_with_semicolon_stays_one_value", Config(kConnections),
         [](const char* f) { SetConnectionString(f, "srv", "db", "sa", "a;uid=x"); },
         Config("  <connectionStrings>\n"
                "    <add name=\"main\" connectionString=\"server=srv;database=db;uid=sa;"
                "pwd=&quot;a;uid=x&quot;;\" />\n"
                "  </connectionStrings>\n")});
    // Only the server is passed in; database and user are fixed by the function and the password
    // comes from the DbPassword setting. Two layers of escaping apply: Db;Secret"1 is wrapped in
    // quotes with its inner quote doubled, then each quote becomes &quot;. The empty second key is
    // not skipped in this form but added as an entry with key="".
    cases.push_back(
        {"built_in_account", Config(kConnections + Settings("")),
         [](const char* f) { SetVirDirConnection(f, "db.local", "a", "1", "", ""); },
         Config("  <connectionStrings>\n"
                "    <add name=\"main\" connectionString=\"server=db.local;database=CRDB;"
                "uid=VantaSoftUser;pwd=&quot;Db;Secret&quot;&quot;1&quot;;\" />\n"
                "  </connectionStrings>\n"
                "  <appSettings>\n"
                "    <add key=\"a\" value=\"1\"/>\n"
                "    <add key=\"\" value=\"\"/>\n"
                "  </appSettings>\n")});
    // An empty server leaves the connection strings alone even though database, login and password
    // are given. The values 3 and 4 have empty keys and leave no trace in the file.
    cases.push_back(
        {"empty_server_keeps_connections_and_skips_empty_keys", Config(kConnections + two),
         [](const char* f) {
             SetWebConfigEx(f, "", "db", "sa", "pw", "k1", "v1", "new", "n", "", "3", "", "4");
         },
         Config(kConnections + Settings("    <add key=\"k1\" value=\"v1\" />\n"
                                        "    <add key=\"other\" value=\"x\" />\n"
                                        "    <add key=\"new\" value=\"n\"/>\n"))});
    // With no appSettings section, this form creates one as the last child of configuration. The
    // empty pairs add nothing to it.
    cases.push_back(
        {"missing_app_settings_made_by_the_ex_form", Config(kConnections),
         [](const char* f) { SetWebConfigEx(f, "", "", "", "", "k", "v", "", "", "", "", "", ""); },
         Config(kConnections +
                "  <appSettings>\n    <add key=\"k\" value=\"v\"/>\n  </appSettings>\n")});
    // An entry without a key attribute reads as having an empty key, so the pair ("", "3") lands
    // on it: its value goes from b to 3 and no key attribute is added. The missing k2 still goes
    // to the end of the section.
    cases.push_back(
        {"empty_key_takes_an_entry_without_key",
         Config(Settings("    <add key=\"k1\" value=\"a\" />\n    <add value=\"b\" />\n")),
         [](const char* f) { SetWebConfig(f, "s", "d", "l", "p", "k1", "1", "k2", "2", "", "3"); },
         Config(Settings("    <add key=\"k1\" value=\"1\" />\n    <add value=\"3\" />\n"
                         "    <add key=\"k2\" value=\"2\"/>\n"))});
    // Here no entry matches the empty key, so one is appended with key="". SetWebConfigEx, in
    // contrast, skips such a pair.
    cases.push_back(
        {"empty_key_added_when_every_entry_has_one",
         Config(Settings("    <add key=\"k1\" value=\"a\" />\n")),
         [](const char* f) { SetWebConfig(f, "s", "d", "l", "p", "k1", "1", "k2", "2", "", "3"); },
         Config(Settings("    <add key=\"k1\" value=\"1\" />\n"
                         "    <add key=\"k2\" value=\"2\"/>\n    <add key=\"\" value=\"3\"/>\n"))});
    // The search does not stop at the first match: both entries named a get the new string. The
    // missing b is appended once, and pairs with an empty name are skipped.
    cases.push_back(
        {"a_name_on_two_entries_updates_both",
         Config("  <connectionStrings>\n    <add name=\"a\" connectionString=\"1\"/>\n"
                "    <add name=\"a\" connectionString=\"2\"/>\n  </connectionStrings>\n"),
         [](const char* f) { SetConnectEx(f, "a", "new", "b", "bee", "", "", "", ""); },
         Config("  <connectionStrings>\n    <add name=\"a\" connectionString=\"new\"/>\n"
                "    <add name=\"a\" connectionString=\"new\"/>\n"
                "    <add name=\"b\" connectionString=\"bee\"/>\n  </connectionStrings>\n")});
    // The httpModules section is created after the existing child of system.web, one indentation
    // level deeper. A pair with an empty name is dropped even when it has a type, so "ignored"
    // never reaches the file.
    cases.push_back(
        {"http_modules_created",
         Config("  <system.web>\n    <compilation debug=\"false\"/>\n  </system.web>\n"),
         [](const char* f) { SetHttpModule(f, "Rewrite", "A.B, A", "", "ignored"); },
         Config("  <system.web>\n    <compilation debug=\"false\"/>\n    <httpModules>\n"
                "      <add name=\"Rewrite\" type=\"A.B, A\"/>\n    </httpModules>\n"
                "  </system.web>\n")});
    // This form rewrites the connection string but does not create a missing appSettings section,
    // so k1 and k2 are dropped. SetWebConfigEx does create it.
    cases.push_back(
        {"missing_app_settings_adds_nothing", Config(kConnections),
         [](const char* f) { SetVirDirConnectEx(f, "s", "d", "l", "p", "k1", "v1", "k2", "v2"); },
         Config("  <connectionStrings>\n    <add name=\"main\" "
                "connectionString=\"server=s;database=d;uid=l;pwd=p;\" />\n"
                "  </connectionStrings>\n")});
    // SetHttpModule creates httpModules but not its parent, so without system.web the file stays
    // as it was.
    cases.push_back({"missing_system_web_adds_nothing", Config(kConnections),
                     [](const char* f) { SetHttpModule(f, "m", "t", "", ""); },
                     Config(kConnections)});
    // appSettings is never closed, so the text does not parse. The edit must then leave the bytes
    // alone instead of saving a partly read document.
    cases.push_back({"malformed_file_untouched", "<configuration><appSettings></configuration>",
                     [](const char* f) { SetConnectionString(f, "s", "d", "l", "p"); },
                     "<configuration><appSettings></configuration>"});
    return cases;
}

// The label becomes part of the test name, so it has to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Files, WebConfigEditTest, ::testing::ValuesIn(EditCases()),
                         [](const auto& p) { return std::string(p.param.label); });

class WebConfigTest : public setup_test::SetupStoreTest {
  protected:
    // Every call writes to the same folder, so within one test a later call replaces the earlier
    // config. The write is checked with EXPECT because a fatal ASSERT cannot be used in a function
    // that returns a value.
    std::string Site(const std::string& config) {
        const std::string folder = dir().File("site");
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(WriteFile(folder + "/web.config", config));
        return folder;
    }
};

TEST_F(WebConfigTest, ARepeatedRunAddsNothing) {
    const std::string file =
        Site(Config(Settings("    <add key=\"a\" value=\"1\"/>\n"))) + "/web.config";
    // Takes the path of the file itself, unlike the other edits, which take the folder. The first
    // run changes a and adds b; the second finds both and must leave identical text.
    ModifyConfigfile(file.c_str(), "a", "2", "b", "3", "", "", "", "");
    const std::string once = ReadFile(file);
    EXPECT_EQ(once, Config(Settings("    <add key=\"a\" value=\"2\"/>\n"
                                    "    <add key=\"b\" value=\"3\"/>\n")));
    ModifyConfigfile(file.c_str(), "a", "2", "b", "3", "", "", "", "");
    EXPECT_EQ(ReadFile(file), once);
}

TEST_F(WebConfigTest, AFolderWithoutWebConfigGetsNone) {
    const std::string folder = dir().File("empty");
    std::filesystem::create_directories(folder);
    SetConnectionString(folder.c_str(), "s", "d", "l", "p");
    SetWebConfigEx(folder.c_str(), "s", "d", "l", "p", "k", "v", "", "", "", "", "", "");
    SetHttpModule(folder.c_str(), "m", "t", "", "");
    // An empty folder rules out a newly created web.config as well as any leftover temporary file.
    EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST_F(WebConfigTest, SettingsAreReadByMode) {
    const std::string folder =
        Site(Config("  <connectionStrings>\n    <add name=\"db\" connectionString=\"cs\"/>\n"
                    "  </connectionStrings>\n" +
                    Settings("    <add key=\"db\" value=\"setting\"/>\n")));
    // The name db exists in both sections with different values, so the result shows which one was
    // read: mode 1 looks in connectionStrings, mode 0 in appSettings. Names are case-sensitive,
    // and an unknown name or missing folder gives an empty string, not null.
    EXPECT_STREQ(GetSqlCnnStr(1, folder.c_str(), "db"), "cs");
    EXPECT_STREQ(GetSqlCnnStr(0, folder.c_str(), "db"), "setting");
    EXPECT_STREQ(GetSqlCnnStr(1, folder.c_str(), "DB"), "");
    EXPECT_STREQ(GetSqlCnnStr(1, dir().File("nowhere").c_str(), "db"), "");
}

TEST_F(WebConfigTest, TheIndexPageMustComeFirst) {
    const auto files = [](const std::string& entries) {
        return Config("  <system.webServer>\n    <defaultDocument>\n      <files>\n" + entries +
                      "      </files>\n    </defaultDocument>\n  </system.webServer>\n");
    };
    // Only the first entry counts, and just two of the spellings tried are accepted: index.aspx
    // and Index.aspx pass while INDEX.ASPX does not, so the comparison is not simply
    // case-insensitive. A file without the section gives 0.
    EXPECT_EQ(Detect_Indexaspx(Site(files("<add value=\"index.aspx\"/>")).c_str()), 1);
    EXPECT_EQ(Detect_Indexaspx(Site(files("<add value=\"Index.aspx\"/>")).c_str()), 1);
    EXPECT_EQ(Detect_Indexaspx(Site(files("<add value=\"INDEX.ASPX\"/>")).c_str()), 0);
    EXPECT_EQ(Detect_Indexaspx(
                  Site(files("<add value=\"Default.aspx\"/><add value=\"index.aspx\"/>")).c_str()),
              0);
    EXPECT_EQ(Detect_Indexaspx(Site(Config("")).c_str()), 0);
}

TEST_F(WebConfigTest, AspNetIsReadFromTheMetabaseFile) {
    EXPECT_EQ(DetectAspnet(), 0);  // no file
    std::filesystem::create_directories(system_folder() + "/inetsrv");
    const std::string file = system_folder() + "/inetsrv/MetaBase.xml";
    ASSERT_TRUE(WriteFile(file,
                          "<configuration><MBProperty><IIsWebService "
                          "ApplicationDependencies=\"ASP.NET v2.0.50727;ASP\"/>"
                          "</MBProperty></configuration>"));
    EXPECT_EQ(DetectAspnet(), 1);
    // The same file is overwritten between calls, so the check has to read it anew each time. A
    // list that names only version 1.1 does not count as ASP.NET being present.
    ASSERT_TRUE(WriteFile(file,
                          "<configuration><MBProperty><IIsWebService "
                          "ApplicationDependencies=\"ASP.NET v1.1.4322\"/>"
                          "</MBProperty></configuration>"));
    EXPECT_EQ(DetectAspnet(), 0);
}

}  // namespace
