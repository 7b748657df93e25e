/*
 * Reads an agent tree from nested JSON objects and writes it back, both by recursion over
 * "children". The public fromJson enters the private one at level 1, and each step down passes
 * level + 1, which is how depth is counted. A throw in any nested call unwinds through all its
 * parents, so no partial tree comes out.
 */
#include "features/distribution/data/franchise_agent_node.h"

#include "features/distribution/data/record_readers.h"

#include <string>

using namespace distribution_io;

FranchiseAgentNode FranchiseAgentNode::fromJson(const Json& json) { return fromJson(json, 1); }

FranchiseAgentNode FranchiseAgentNode::fromJson(const Json& json, int level) {
    // The root is level 1, so with a limit of 100 a chain of 100 agents is read and the 101st
    // throws.
    if (level > kMaxDepth) {
        throw jsonio::JsonShapeError("the agent tree is deeper than " + std::to_string(kMaxDepth) + " levels");
    }
    jsonio::requireObject(json, "an agent");
    // The loop below needs this: iterating a JSON object would walk its values, and a lone number
    // would count as one element.
    requireListOrAbsent(json, "children");
    FranchiseAgentNode node;
    node.id = intFromText(json, "id");
    node.name = anyText(json, "name", node.name);
    node.phone = anyText(json, "phone");
    node.territory = anyText(json, "territory", node.territory);
    node.isActive = jsonio::strictFlag(json, "is_active", true);
    // A present cut that does not parse stays 0.0: "saas_cut" stands in only for a missing one.
    const std::optional<QString> cut = jsonio::member(json, "cut_percentage") ? jsonio::optText(json, "cut_percentage")
                                                                              : jsonio::optText(json, "saas_cut");
    // With "saas_cut": "7.5" and no "cut_percentage" this gives 7.5; with neither key it gives
    // 0.0.
    node.cutPercentage = realFromText(cut).value_or(0.0);
    node.directSales = realFromText(json, "direct_sales");
    node.teamSales = realFromText(json, "team_sales");
    node.overrideEarnings = realFromText(json, "override_earnings");
    if (const Json* children = jsonio::member(json, "children")) {
        // Sized up front so that adding a child does not move the subtrees already built.
        node.children.reserve(children->size());
        for (const Json& child : *children) {
            if (!child.is_object()) throw jsonio::JsonShapeError("an element of \"children\" is not an object");
            node.children.push_back(fromJson(child, level + 1));
        }
    }
    return node;
}

Json FranchiseAgentNode::toJson() const {
    Json children = Json::array();
    // The local array hides the member of the same name, hence this->.
    for (const FranchiseAgentNode& child : this->children) children.push_back(child.toJson());
    // The cut goes out as "cut_percentage" even if it was read from "saas_cut"; fromJson looks at
    // that key first, so it reads back the same.
    return Json{{"id", id},
                {"name", jsonio::toJson(name)},
                {"phone", jsonio::toJson(phone)},
                {"territory", jsonio::toJson(territory)},
                {"is_active", isActive},
                {"cut_percentage", cutPercentage},
                {"direct_sales", directSales},
                {"team_sales", teamSales},
                {"override_earnings", overrideEarnings},
                {"children", std::move(children)}};
}
