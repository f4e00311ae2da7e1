/*
 * Routes saves: scratch names keep the package in the run's store, other paths go to disk.
 */
#include "WordHost.h"

TWordHost::~TWordHost() = default;

void TWordHost::SaveDocument(const TWordDocument& doc, const std::string& path)
{
    if (Files && Files->IsScratch(path)) {
        Files->Keep(path, doc.Package());
        return;
    }
    doc.SaveAs(path);
}
