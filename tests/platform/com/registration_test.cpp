// Registrar scripts with their removal rules and rollback, registration in
// the user's classes seen before the machine's, DllInstall, typed
// parameters, 64-bit and array arguments, and apartment threading.

#include <gtest/gtest.h>

#include <thread>

#include "platform/com/dispatch.h"
#include "platform/com/registry_script.h"
#include "platform/com/runtime.h"
#include "platform/registry/registry.h"

namespace {

using namespace crest::com;
using crest::registry::Access;
using crest::registry::Key;
using crest::registry::Ok;
using crest::registry::Root;

bool Exists(Root root, const std::string& path) {
    Key key;
    return Ok(crest::registry::OpenKey(root, path, Access::kRead, &key));
}

// Reads the value with the empty name, the key's default. A missing key gives an empty text as
// well, so compare with a text that is not empty.
std::string Default(Root root, const std::string& path) {
    Key key;
    std::string text;
    if (Ok(crest::registry::OpenKey(root, path, Access::kRead, &key))) key.GetString("", &text);
    return text;
}

// Each row is a path, its rule and its values. The first row must outlive removal, the second is
// replaced and removed whole, and the plain ones keep what others put beneath them. The names
// between percent signs are filled in at registration.
const RegistryScript kScript = {
    {"Shelf", KeyRule::kNoRemove, {}},
    {"Shelf\\Book", KeyRule::kForceRemove, {{"", "%TITLE%"}, {"Where", "%MODULE%"}}},
    {"Shelf\\Book\\Page", KeyRule::kPlain, {{"", "1"}}},
    {"Plain", KeyRule::kPlain, {{"", "p"}}},
};

TEST(RegistryScript, RulesDecideWhatRegistrationReplacesAndWhatRemovalLeaves) {
    // Old content of a key replaced whole goes; others' keys under a plain key stay.
    Key key;
    ASSERT_TRUE(
        Ok(crest::registry::CreateKey(Root::kClassesRoot, "Shelf\\Book\\Old", Access::kAll, &key)));
    ASSERT_TRUE(
        Ok(crest::registry::CreateKey(Root::kClassesRoot, "Plain\\Theirs", Access::kAll, &key)));
    const Replacements r = {{"TITLE", "Tale"}, {"MODULE", "/lib/x.so"}};
    ASSERT_EQ(RegisterScript(kScript, r, ClassesScope::kMachine), HResult::kOk);
    EXPECT_FALSE(Exists(Root::kClassesRoot, "Shelf\\Book\\Old"));
    EXPECT_EQ(Default(Root::kClassesRoot, "Shelf\\Book"), "Tale");
    Key book;
    ASSERT_TRUE(
        Ok(crest::registry::OpenKey(Root::kClassesRoot, "Shelf\\Book", Access::kRead, &book)));
    std::string where;
    book.GetString("Where", &where);
    EXPECT_EQ(where, "/lib/x.so");

    // Removal follows the same rows: Shelf stays by its rule, Book goes with its Page, and
    // Plain\Theirs, which the script did not write, stays.
    ASSERT_EQ(UnregisterScript(kScript, r, ClassesScope::kMachine), HResult::kOk);
    EXPECT_TRUE(Exists(Root::kClassesRoot, "Shelf"));
    EXPECT_FALSE(Exists(Root::kClassesRoot, "Shelf\\Book"));
    EXPECT_TRUE(Exists(Root::kClassesRoot, "Plain\\Theirs"));
    crest::registry::DeleteTree(Root::kClassesRoot, "Plain");
    crest::registry::DeleteTree(Root::kClassesRoot, "Shelf");
}

TEST(RegistryScript, AFailedWriteTakesBackWhatTheScriptWrote) {
    RegistryScript script = kScript;
    // A key name longer than the registry allows fails halfway.
    script.push_back({"Shelf\\" + std::string(300, 'x'), KeyRule::kPlain, {}});
    // The bad row comes last, so the rows before it have had their turn when the failure comes.
    // Their absence afterwards shows the rollback, and the last check makes sure that nothing went
    // to the machine's classes either.
    Error error;
    EXPECT_EQ(RegisterScript(script, {}, ClassesScope::kUser, &error), HResult::kRegistryWrite);
    EXPECT_NE(error.text.find("registration failed"), std::string::npos);
    EXPECT_FALSE(Exists(Root::kCurrentUser, "Software\\Classes\\Shelf\\Book"));
    EXPECT_FALSE(Exists(Root::kCurrentUser, "Software\\Classes\\Plain"));
    EXPECT_FALSE(Exists(Root::kClassesRoot, "Shelf\\Book"));
}

TEST(RegistryScript, ReplacementsLeaveUnknownNamesAndDoublePercent) {
    // %A% has a replacement, %B% has none and stays as written, and the double sign becomes a
    // single one: the result is a-%B%-100%. A lone sign at the end stays too.
    EXPECT_EQ(ApplyReplacements("%A%-%B%-100%%", {{"A", "a"}}), "a-%B%-100%");
    EXPECT_EQ(ApplyReplacements("50%", {}), "50%");
}

TEST(UserClasses, ARegistrationPerUserIsFoundBeforeTheMachines) {
    const char* lib = std::getenv("COMTEST_LIB");
    // The machine's registration is taken away first, so that what is found can come from the
    // user's alone; the last line puts it back.
    ASSERT_EQ(UnregisterServer(lib), HResult::kOk);
    ASSERT_EQ(InstallServer(lib, true, "USER"), HResult::kOk);
    EXPECT_TRUE(
        Exists(Root::kCurrentUser,
               "Software\\Classes\\CLSID\\{11111111-2222-3333-4444-555555555555}\\InprocServer32"));
    // Root::kClassesRoot shows the machine's classes only, so a user's registration does not
    // appear there.
    EXPECT_FALSE(Exists(Root::kClassesRoot, "CLSID\\{11111111-2222-3333-4444-555555555555}"));
    // Only the user's registration exists, and the runtime finds it.
    auto obj = CreateObject("ComTest.Events");
    ASSERT_TRUE(obj) << obj.error().text;

    // A machine registration naming another library loses to the user's.
    Key key;
    ASSERT_TRUE(Ok(crest::registry::CreateKey(
        Root::kClassesRoot, "CLSID\\{11111111-2222-3333-4444-555555555555}\\InprocServer32",
        Access::kAll, &key)));
    key.SetString("", "/nowhere/libgone.so");
    EXPECT_TRUE(CreateObject("{11111111-2222-3333-4444-555555555555}"));

    // The scope word is accepted in either case: "USER" above, "user" here. With the user's entry
    // gone, the lookup reaches the machine's entry, whose library does not exist, so creation
    // fails with kDllNotFound.
    ASSERT_EQ(InstallServer(lib, false, "user"), HResult::kOk);
    EXPECT_FALSE(Exists(Root::kCurrentUser,
                        "Software\\Classes\\CLSID\\{11111111-2222-3333-4444-555555555555}"));
    EXPECT_EQ(CreateObject("{11111111-2222-3333-4444-555555555555}").error().code,
              HResult::kDllNotFound);
    crest::registry::DeleteTree(Root::kClassesRoot,
                                "CLSID\\{11111111-2222-3333-4444-555555555555}");
    EXPECT_EQ(RegisterServer(lib), HResult::kOk);
}

// An object for the tests below: one method takes typed single values and a reference, the other
// an array. It binds itself to one thread.
class Typed : public DispatchObject {
  public:
    Typed() {
        SetApartmentThreaded(true);
        MemberInfo color{
            1,
            "SetColor",
            InvokeKind::kMethod,
            {{"Red", VarType::kUI1}, {"Scale", VarType::kR4}, {"Where", VarType::kRefI8}},
            "sets"};
        AddMethod(color, [](Args& a, Variant* r) {
            a[2].SetRefInt64(a[2].ToInt64() + 1);
            *r = Variant::String(std::to_string(a[0].ToInt()) + "/" + a[1].ToString());
            return HResult::kOk;
        });
        AddMethod(MemberInfo{2, "Fill", InvokeKind::kMethod, {{"pt", VarType::kRefI4Array}}, ""},
                  [](Args& a, Variant*) {
                      for (std::int32_t& v : a[0].RefInts()) v = 7;
                      return HResult::kOk;
                  });
    }
};

TEST(TypedParameters, ConvertByValueArgumentsAndRequireTheirByReferenceKinds) {
    Typed obj;
    // 2^40 does not fit in 32 bits, so a reference cut to 32 bits would show.
    std::int64_t handle = std::int64_t{1} << 40;
    Variant result;
    // The text "200" becomes an unsigned char and the integer 2 a float, so the method sees 200
    // and 2 and answers "200/2".
    Args args{Variant::String("200"), Variant::I4(2), Variant::RefI8(&handle)};
    ASSERT_EQ(obj.Invoke(1, InvokeKind::kMethod, args, &result), HResult::kOk);
    EXPECT_EQ(result.ToString(), "200/2");
    EXPECT_EQ(handle, (std::int64_t{1} << 40) + 1);

    struct Case {
        const char* what;
        Args args;
    } cases[] = {
        {"above unsigned char", {Variant::I4(256), Variant::R4(1), Variant::RefI8(&handle)}},
        {"not a number", {Variant::String("red"), Variant::R4(1), Variant::RefI8(&handle)}},
        {"by value for by reference", {Variant::I4(1), Variant::R4(1), Variant::I8(5)}},
        {"32-bit reference for 64", {Variant::I4(1), Variant::R4(1), Variant::RefI4(nullptr)}},
    };
    // Each case breaks one parameter: 256 is above 255, "red" is no number, and the last parameter
    // must come by reference and with its exact width.
    for (Case& c : cases) {
        Error error;
        EXPECT_EQ(obj.Invoke(1, InvokeKind::kMethod, c.args, &result, &error),
                  HResult::kTypeMismatch)
            << c.what;
        EXPECT_NE(error.text.find("wrong type"), std::string::npos) << c.what;
    }

    std::int32_t points[3] = {1, 2, 3};
    Args fill{Variant::RefI4Array(points, 2)};
    ASSERT_EQ(obj.Invoke(2, InvokeKind::kMethod, fill, nullptr), HResult::kOk);
    EXPECT_EQ(points[0], 7);
    EXPECT_EQ(points[1], 7);
    EXPECT_EQ(points[2], 3);  // beyond the array the callee was given
    EXPECT_EQ(obj.Members().front().doc, "sets");
}

TEST(Apartment, CallsFromAnotherThreadAreRefused) {
    Typed obj;
    // Starts as kOk, so the test fails if the refusal is not delivered. The join comes before the
    // read, so the value is settled.
    HResult from_other = HResult::kOk;
    std::thread([&] {
        std::int32_t v = 0;
        Args fill{Variant::RefI4Array(&v, 1)};
        from_other = obj.Invoke(2, InvokeKind::kMethod, fill, nullptr);
    }).join();
    EXPECT_EQ(from_other, HResult::kWrongThread);
}

TEST(Variant64, HandlesAboveThirtyTwoBitsSurviveAndDoNotNarrowSilently) {
    // 4321 * 2^24 + 7 is 72494350343, far above 2^32.
    const std::int64_t big = (std::int64_t{4321} << 24) | 7;
    EXPECT_EQ(Variant::I8(big).ToInt64(), big);
    EXPECT_EQ(Variant::String(std::to_string(big)).ChangeType(VarType::kI8).ToInt64(), big);
    // Set to true first, so that false can only come from ToInt, which reports that the value does
    // not fit an int.
    bool ok = true;
    Variant::I8(big).ToInt(&ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(Variant::I8(big).ToString(), std::to_string(big));
}

}  // namespace
