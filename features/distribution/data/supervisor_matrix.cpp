/*
 * Builds the supervisor's matrix from one JSON object: the raw figures, three record lists and the
 * agent tree. A wrong shape in the figures or the tree throws, so the caller gets no partial
 * matrix.
 */
#include "features/distribution/data/supervisor_matrix.h"

#include "features/distribution/data/record_readers.h"

using namespace distribution_io;

namespace {

template <class T>
QList<T> listOfSupervisorMatrix(const Json& json, std::string_view key) {
    std::vector<T> records = jsonio::recordList<T>(json, key);
    return QList<T>(std::make_move_iterator(records.begin()), std::make_move_iterator(records.end()));
}

}  // namespace

SupervisorMatrix SupervisorMatrix::fromJson(const Json& json) {
    jsonio::requireObject(json, "the matrix");
    SupervisorMatrix m;
    // Without "kpis" the member stays an empty object, so readers can look up keys in it either
    // way.
    if (const Json* kpis = jsonio::member(json, "kpis")) {
        if (!kpis->is_object()) throw jsonio::JsonShapeError("\"kpis\" is not an object");
        m.kpis = *kpis;
    }
    m.geography = listOfSupervisorMatrix<GeographyBucket>(json, "geography");
    m.specialtyMatrix = listOfSupervisorMatrix<SpecialtyBucket>(json, "specialty_matrix");
    m.partners = listOfSupervisorMatrix<NetworkPartner>(json, "partners");
    const Json* root = jsonio::member(json, "root_tree");
    // The second key is tried only if the first is absent; a "root_tree" of the wrong kind throws
    // below instead.
    if (!root) root = jsonio::member(json, "endless_tree");
    if (root) {
        if (!root->is_object()) throw jsonio::JsonShapeError("the matrix's tree is not an object");
        // With neither key rootTree stays null, so users must test it before following it.
        m.rootTree = std::make_shared<const FranchiseAgentNode>(FranchiseAgentNode::fromJson(*root));
    }
    return m;
}
