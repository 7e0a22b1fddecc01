#pragma once
// The body every solid block kind rebuilds when its size changes: the old body leaves the
// world, then a sensed static box of the content size takes its place.
class BaseElementNode;

void rebuildSensedBox(BaseElementNode& element);
