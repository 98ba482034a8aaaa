-- The chat server's lists as a kill or a damage leaves them, read through the archive module's reader, in the
-- server's own Lua and libraries and on real files: every whole record is read, what is torn is set aside, and the
-- next append follows a whole record. Run: lua5.4 ArchiveReaderTest.lua <the module's file>

local here = arg[0]:match("^(.*/)") or "./";
local disk = dofile(here .. "ArchiveOnDisk.lua")(arg[1]);
local datamanager, olddm, read_file, write_file, warnings =
	disk.datamanager, disk.olddm, disk.read_file, disk.write_file, disk.warnings;

local failures = 0;
local function check(condition, what)
	if not condition then
		failures = failures + 1;
		print("FAILED: " .. what);
	end
end

local host, store = "chat.q7.test", "archive";
local function record(number)
	return { key = "k" .. number, when = number, with = "peer", { name = "body", attr = {}, "message " .. number .. " );\n" } };
end
local function line(number)
	return "item(" .. require "util.serialization".serialize(record(number)) .. ");\n";
end
local function keys(items)
	local found = {};
	for _, item in ipairs(items or {}) do found[#found + 1] = item.key; end
	return table.concat(found, " ");
end

-- Each damage after three whole records, what a start must read of them, and whether anything is torn.
local damages = {
	{ "cut in the middle of a record", function(text) return text .. line(4):sub(1, 20); end, "k1 k2 k3", true },
	{ "its last three bytes cut", function(text) return text .. line(4):sub(1, -4); end, "k1 k2 k3", true },
	-- Its line end alone is no damage: the record is whole, and so is the next one on the same line.
	{ "its line end cut", function(text) return text .. line(4):sub(1, -2); end, "k1 k2 k3 k4", false },
	{ "a garbage tail", function(text) return text .. ("\156"):rep(40); end, "k1 k2 k3", true },
	{ "a torn record with whole ones appended after it",
		function(text) return text .. line(4):sub(1, 25) .. line(5) .. line(6); end, "k1 k2 k3 k5 k6", true },
	{ "garbage between records", function() return line(1) .. "garbage);\n" .. line(2) .. line(3); end, "k1 k2 k3",
		true },
	{ "emptied", function() return ""; end, "", false },
	{ "whole", function(text) return text; end, "k1 k2 k3", false },
};

for round, damage in ipairs(damages) do
	local name, apply, expected, is_damaged = damage[1], damage[2], damage[3], damage[4];
	local user = "gateway2|q7|" .. round;
	for number = 1, 3 do
		assert(datamanager.list_append(user, host, store, record(number)));
	end
	local path = datamanager.getpath(user, host, store, "list");
	local whole = read_file(path);
	-- Twice, as two starts, so that the second damage is set aside beside the first.
	for start = 1, 2 do
		write_file(path, apply(whole));
		local before = warnings();
		check(keys(olddm.list_load(user, host, store)) == expected, name .. ": the whole records are read");
		local torn = read_file(path .. (start == 1 and ".torn" or ".torn.2"));
		if is_damaged then
			check(torn and #torn > 0 and warnings() == before + 1, name .. ": what is torn is set aside and told");
			-- The next append follows a whole record, and a start reads it with the rest.
			assert(datamanager.list_append(user, host, store, record(7)));
			check(keys(olddm.list_load(user, host, store)) == expected .. " k7", name .. ": the next append is read");
		else
			check(torn == nil and warnings() == before, name .. ": nothing is set aside");
		end
	end
end

disk.remove();
if failures > 0 then
	os.exit(1);
end
print("every whole record of a damaged list is read, and what is torn is set aside");
