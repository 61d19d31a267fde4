#pragma once
// The rows a navigation node's content gives, whatever its category: the
// media rows of a list plist as the category table says, or the rows of the
// contacts, conversations, notes, bookmarks or calls the content points at. The
// device node and the picture categories give none here (their views are
// filled from the device information and the picture rows).

#include <vector>

#include "content/content_row.h"
#include "device/category.h"
#include "device/category_content.h"

class DeviceTable;

std::vector<ContentRow> BuildNodeRows(Category kind, const NodeContent& content);

// Every song of the device chosen in the selector, whatever node the tree
// shows; none when no device is current. Takes the table's mutex.
std::vector<ContentRow> CurrentDeviceMusicRows(DeviceTable& table);
