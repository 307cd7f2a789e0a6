// check: the disc against its list of sums.
#include "check/Parts.h"

#include "disc/Sums.h"
#include "core/SumsList.h"

namespace check {

void CheckSumsList(const fs::path& folder, bool checkDisc, const KnownSums* written, Report& report)
{
    // The list is paktool disc's: what it says of the disc's files is about them, what it says
    // of itself is paktool's.
    const Report::About about(report, Subject::Kind::Made, sums::kListName);
    if (checkDisc)
        report.Info(std::string("CheckDisc: INSTALL first checks the disc against ") +
                    sums::kListName);
    const SumsOutcome sumsOutcome = VerifySums(folder, {}, written);
    if (!sumsOutcome.listed && checkDisc)
        report.Error(std::string("CheckDisc is on but there is no ") + sums::kListName +
                     ": INSTALL would tell every player the disc cannot be checked (paktool "
                     "disc writes it)");
    else if (!sumsOutcome.listed)
        report.Info(std::string("no ") + sums::kListName +
                    ": the disc cannot be checked against its sums (paktool disc writes them)");
    for (const std::string& problem : sumsOutcome.problems)
        report.ErrorUtf8(std::string(sums::kListName) + ": " + problem);
    for (const std::string& file : sumsOutcome.unlisted)
        report.WarningUtf8(file + " is not in " + sums::kListName +
                           ": a damaged copy of it would go unseen");
    if (sumsOutcome.listed && sumsOutcome.problems.empty())
        report.Info(std::string(sums::kListName) +
                    (written ? ": every listed file matches the sum taken as it was written"
                             : ": every listed file matches its sum"));
}

} // namespace check
