// Small networks built by hand for the tests of works and nodes.
#pragma once

#include "model/edge.h"
#include "model/vertex.h"
#include "model/workdata.h"

#include <memory>
#include <string>
#include <vector>

struct TestNetwork {
    std::vector<std::unique_ptr<Tvertex>> nodes;

    Tvertex* Node(double time = 0.0)
    {
        nodes.push_back(std::make_unique<Tvertex>());
        Tvertex* n = nodes.back().get();
        n->SetTimeValue(time);
        n->SetNumber(static_cast<std::int32_t>(nodes.size()));
        return n;
    }

    // A work from a to b, counted in both nodes' degrees (its end node lists it).
    Tedge* Work(Tvertex* a, Tvertex* b, const std::string& type = "", double start = 0.0, double duration = 0.0)
    {
        auto w = std::make_unique<Tedge>();
        if (!type.empty()) w->GetWorkdata()->type = type;
        w->SetStart(start);
        w->SetDuration(duration);
        w->SetEndNode(b);
        Tedge* e = a->AppendWork(std::move(w));
        a->SetOutDegree(a->GetOutDegree() + 1);
        b->SetInDegree(b->GetInDegree() + 1);
        return e;
    }
};
