#pragma once
// The console window's controls that its logic reads, changes or answers,
// each named as its skins name it. The window maps each one to both skins'
// typed names (a control a skin lacks does not build), and the logic's
// fakes take the same values, so a misspelt control is a build error.

namespace lectern {

enum class MainControl {
    // Areas of the window.
    MMiddleLay,
    MBottomLay,
    SwitchTab,
    BkControl,  // the cover over the window while a tool runs
    // The title bar.
    closeBtn,
    minBtn,
    setBtn,
    helpBtn,
    // The login card.
    LoginPictureBtn,
    LoginPicture,
    LoginNameBtn,
    LogoutBtn,
    ClassCombo,
    RollCallBtn,
    // Resources and teaching modes.
    TeachingPlanBtn,
    TeachingPlanLab,
    LocalComputerBtn,
    UsbDiskBtn,
    RecordBroadcastBtn,
    ExhibitionBoothBtn,
    InternetBtn,
    CampusNetworkBtn,
    TextbookLibraryBtn,
    TabletPCBtn,
    VurevurivoBlackboardBtn,
    SignalSourceBtn,
    EquipmentControlBtn,
    RadioTeachOpt,
    GroupTeachOpt,
    ClassWorkOpt,
    // The last lesson.
    NoCourseBtn,
    LastCourseBtn,
    LastCourseName,
    LastCourseContent,
    LastCourseTime,
    NoCourseMsg,
    // The three quick links and the four textbook links.
    TeachingPlanBtn1,
    TeachingPlanBtn2,
    TeachingPlanBtn3,
    TeachingPlanLab1,
    TeachingPlanLab2,
    TeachingPlanLab3,
    TextbookBtn_1,
    TextbookBtn_2,
    TextbookBtn_3,
    TextbookBtn_4,
};

// The quick links' buttons and their labels, first to third.
inline constexpr MainControl kQuickLinkButtons[] = {
    MainControl::TeachingPlanBtn1, MainControl::TeachingPlanBtn2, MainControl::TeachingPlanBtn3};
inline constexpr MainControl kQuickLinkLabels[] = {
    MainControl::TeachingPlanLab1, MainControl::TeachingPlanLab2, MainControl::TeachingPlanLab3};
// The textbook links' buttons, first to fourth.
inline constexpr MainControl kTextbookButtons[] = {
    MainControl::TextbookBtn_1, MainControl::TextbookBtn_2, MainControl::TextbookBtn_3,
    MainControl::TextbookBtn_4};

}  // namespace lectern
