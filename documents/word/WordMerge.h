#pragma once
// Copying parts from one Word package into another through their
// relationships, each under a name of its own in the target; a picture the
// target holds already is used again.

#include <pugixml.hpp>

#include <functional>
#include <map>
#include <string>

#include "DocxXml.h"
#include "WordDocumentImpl.h"

namespace docx {

// Copies what one document's body needs into another: parts through their
// relationships, notes, numbering and styles, each under a name or number of
// its own in the target.
class TMerge {
public:
    TMerge(TWordDocument::Impl& to, TWordDocument::Impl& from) : to_(to), from_(from) {}

    // Applied to every header and footer copied, before it takes its place.
    std::function<void(pugi::xml_document&)> FixStory;

    // The target's name of a part of the source, copied on first use. Pictures
    // that the target holds already are not copied again.
    std::string CopyPart(const std::string& part)
    {
        if (auto it = parts_.find(part); it != parts_.end()) return it->second;
        if (!from_.pkg.Has(part)) throw EWordError("\"" + from_.name + "\" belgesinde \"" + part + "\" bölümü yok.");
        const std::string type = from_.ContentTypeOf(part);
        const std::string ext = Extension(part);
        std::string fresh;
        if (IsXmlPartName(part)) {
            fresh = to_.FreshPartName(FolderOf(part), ext);
            parts_[part] = fresh;
            const std::string rels = RelsOf(part);
            const bool story = FixStory && IsHeaderOrFooter(type);
            if (from_.pkg.Has(rels) || story) {
                // Parts that link to parts that link on (a chart's workbook) are
                // followed only so far: a crafted chain must not exhaust the stack.
                struct TDepth {
                    int& depth;
                    explicit TDepth(int& d) : depth(d) { ++depth; }
                    ~TDepth() { --depth; }
                } nested(depth_);
                if (depth_ > MaxLinkDepth)
                    throw EWordError("\"" + from_.name +
                                     "\" Word belgesi okunamadı: bölümleri çok derin iç içe bağlı.");
                // Its own links are copied along and renumbered.
                auto xml = std::make_unique<pugi::xml_document>();
                xml->reset(from_.PartXml(part));
                if (from_.pkg.Has(rels))
                    ForEachElement(*xml, [&](pugi::xml_node n) { MapRelAttributes(n, part, fresh); });
                if (story) FixStory(*xml);
                to_.ReplacePartXml(fresh, std::move(xml));
            } else if (from_.extra.count(part) != 0) {
                to_.pkg.SetPart(fresh, Serialize(*from_.extra.at(part)));
            } else {
                to_.pkg.SetPart(fresh, from_.pkg.SharedPart(part));
            }
        } else {
            const TDocxPackage::TBytes& bytes = from_.pkg.SharedPart(part);
            fresh = to_.SameBinaryPart(bytes);
            if (fresh.empty()) {
                fresh = to_.FreshPartName(FolderOf(part), ext);
                to_.pkg.SetPart(fresh, bytes);
                to_.IndexMedia(fresh);
            }
            parts_[part] = fresh;
        }
        to_.EnsureContentType(fresh, type);
        return fresh;
    }

    // The target's relationship id (of toOwner) for the source's id of fromOwner.
    std::string MapRel(const std::string& fromOwner, const std::string& toOwner, const std::string& oldId)
    {
        const std::string key = fromOwner + "\n" + toOwner + "\n" + oldId;
        if (auto it = rels_.find(key); it != rels_.end()) return it->second;
        auto& known = RelsOfSource(fromOwner);
        const auto rel = known.find(oldId);
        if (rel == known.end()) return oldId;
        const std::string type = rel->second.attribute("Type").value();
        const std::string mode = rel->second.attribute("TargetMode").value();
        std::string target = rel->second.attribute("Target").value();
        if (mode != "External") target = RelativeTarget(toOwner, CopyPart(ResolveTarget(FolderOf(fromOwner), target)));
        return rels_[key] = to_.AddRelationship(toOwner, type, target, mode.c_str());
    }

    void MapRelAttributes(pugi::xml_node n, const std::string& fromOwner, const std::string& toOwner)
    {
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute())
            if (IsRelAttribute(a)) a.set_value(MapRel(fromOwner, toOwner, a.value()).c_str());
    }

    // A part of the source found through its relationship type, adopted by the
    // target when the target has none of that type; whether it was.
    bool AdoptPartOfType(const char* typeWord, const std::function<void(pugi::xml_document&)>& clean = {})
    {
        const std::string type = std::string(kRelTypeBase) + typeWord;
        const std::string theirs = from_.TargetOfType(type);
        if (theirs.empty() || !from_.pkg.Has(theirs) || !to_.TargetOfType(type).empty()) return false;
        std::string ours;
        if (clean) {
            // Cleaned of what points outside it, so it needs no links of its own.
            auto xml = std::make_unique<pugi::xml_document>();
            xml->reset(from_.PartXml(theirs));
            clean(*xml);
            ours = to_.FreshPartName(FolderOf(theirs), Extension(theirs));
            to_.ReplacePartXml(ours, std::move(xml));
            to_.EnsureContentType(ours, from_.ContentTypeOf(theirs));
        } else {
            ours = CopyPart(theirs);
        }
        to_.AddRelationship(kDocumentPart, type, RelativeTarget(kDocumentPart, ours), nullptr);
        return true;
    }

private:
    static bool IsHeaderOrFooter(const std::string& contentType)
    {
        const auto endsWith = [&](const char* tail) {
            const std::size_t n = std::char_traits<char>::length(tail);
            return contentType.size() >= n && contentType.compare(contentType.size() - n, n, tail) == 0;
        };
        return endsWith("header+xml") || endsWith("footer+xml");
    }

    std::map<std::string, pugi::xml_node>& RelsOfSource(const std::string& owner)
    {
        auto it = sourceRels_.find(owner);
        if (it == sourceRels_.end()) it = sourceRels_.emplace(owner, from_.Relationships(owner)).first;
        return it->second;
    }

    static constexpr int MaxLinkDepth = 16;

    TWordDocument::Impl& to_;
    TWordDocument::Impl& from_;
    int depth_ = 0;
    std::map<std::string, std::string> parts_;
    std::map<std::string, std::string> rels_;
    std::map<std::string, std::map<std::string, pugi::xml_node>> sourceRels_;
};

} // namespace docx
