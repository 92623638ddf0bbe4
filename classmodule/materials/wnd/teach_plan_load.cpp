#include "deskpanel/materials/teach_plan_load.h"

#include "deskpanel/module_state.h"
#include "deskpanel/public.h"

namespace deskpanel {

TeachPlanLoad LoadTeachPlan(const TeachPlanArgs& args) {
    TeachPlanLoad load;
    std::string root = ResRootUrl();
    Public::GetResHttpServerRootUrl(args.baseIp, args.basePort, root);
    SetResRootUrl(root);

    std::string second;
    if (!Public::GetSubSystemServerInfo(args.baseIp, args.basePort, "310", "", load.address,
                                        second)) {
        load.outcome = TeachPlanLoad::Outcome::kNoPlatform;
        return load;
    }
    // One request per subject, one after the other.
    for (const auto& [id, name] : args.subjects) {
        std::vector<TextbookInfo> books;
        Public::GetTextbookList(load.address, args.token, args.teacherId, id, args.schoolId, books);
        if (books.empty()) continue;
        load.subjectIds.push_back(id);
        load.books.push_back(std::move(books));
    }
    if (load.subjectIds.empty()) {
        load.outcome = TeachPlanLoad::Outcome::kNoTextbook;
        return load;
    }
    load.selection = Preselect(load.subjectIds, load.books, args.currentSubject);
    const TextbookInfo& book = load.books[static_cast<std::size_t>(load.selection.subject)]
                                         [static_cast<std::size_t>(load.selection.book)];
    Public::GetBookCategoryInfo(load.address, args.token, args.teacherId, book.BookId,
                                load.chapters);
    if (!load.chapters.empty())
        Public::SearchFloderOrTeachingPlanList(load.address, args.token, args.teacherId,
                                               book.BookId, load.chapters.front().UnionId,
                                               load.listing);
    return load;
}

}  // namespace deskpanel
