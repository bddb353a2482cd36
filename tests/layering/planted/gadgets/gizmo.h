// Fixture of the layering check: a folder with no place in the order.
#pragma once
