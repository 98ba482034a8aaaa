-- The chat server's lists (archives, room logs, offline messages) lie in its data folder, where a kill, a full disk or
-- a hand can leave anything. The archive module reads a list that the server's own reader refuses as far as its
-- records are whole. This feeds that reader lists of whole records changed at random, in the server's own Lua and
-- libraries and on real files: whatever a list holds, the read gives its items without an error, and leaves the file
-- such that the next read gives the same items without a word.
--
-- A libFuzzer target cannot run the server's Lua, so the changes are drawn from a seeded generator. Run:
--   lua5.4 tests/fuzz/ArchiveListFuzz.lua sandbox/chat/modules/mod_storage_q7_archive.lua SECONDS [SEED]
-- It prints the lists read, the records, the damaged lists and the seed; a finding prints its list and ends with 1.

local here = arg[0]:match("^(.*/)") or "./";
local disk = dofile(here .. "../sandbox/ArchiveOnDisk.lua")(arg[1]);
local datamanager, olddm, read_file, write_file, warnings =
	disk.datamanager, disk.olddm, disk.read_file, disk.write_file, disk.warnings;

local seconds = tonumber(arg[2] or "10");
local seed = tonumber(arg[3] or os.time());
math.randomseed(seed);

-- A record as the archive writes one: a stanza with its stamp, its key, its time and its peer.
local function record(number)
	return { key = "k" .. number, when = number, with = "peer" .. number,
		{ name = "message", attr = { to = "a@chat.q7.test", type = "chat" },
			{ name = "body", attr = {}, "message " .. number .. (number % 3 == 0 and " );\n item(" or "") } } };
end

-- The pieces that a change puts in: those that records are made of, so that changes meet the reader's rules.
local pieces = { "item(", ");\n", ");", "\n", "{", "}", ";", "\"", "'", "\\", "[[", "]]", "--", "=", "key=",
	"name=", "attr={", "\0", "\156", "nil", "true", "1e308", "-", "(", ")" };

local function change(text)
	local kind = math.random(6);
	local at = math.random(0, #text);
	if kind == 1 then
		return text:sub(1, at);
	elseif kind == 2 then
		local length = math.random(1, 8);
		return text:sub(1, at) .. text:sub(at + length + 1);
	elseif kind == 3 then
		return text:sub(1, at) .. pieces[math.random(#pieces)] .. text:sub(at + 1);
	elseif kind == 4 and #text > 0 then
		local byte = string.char(math.random(0, 255));
		return text:sub(1, at - 1) .. byte .. text:sub(at + 1);
	elseif kind == 5 then
		local from = math.random(1, math.max(#text, 1));
		return text:sub(1, at) .. text:sub(from, from + math.random(0, 40)) .. text:sub(at + 1);
	end
	return text .. text:sub(1, at);
end

local function keys(items)
	local found = {};
	for _, item in ipairs(items) do
		found[#found + 1] = type(item) == "table" and tostring(item.key) or type(item);
	end
	return table.concat(found, " ");
end

local function fail(what, text)
	print(("FOUND: %s, seed %d, list %q"):format(what, seed, text));
	disk.remove();
	os.exit(1);
end

local host, store = "chat.q7.test", "archive";
local started = os.clock();
local reads, damaged, round = 0, 0, 0;
while os.clock() - started < seconds do
	round = round + 1;
	local user = "gateway2|q7|" .. round;
	local count = math.random(0, 5);
	for number = 1, count do
		assert(datamanager.list_append(user, host, store, record(number)));
	end
	local path = datamanager.getpath(user, host, store, "list", true);
	local text = read_file(path) or "";
	for _ = 1, math.random(1, 4) do
		text = change(text);
	end
	write_file(path, text);
	local warned = warnings();
	local ok, items = pcall(olddm.list_load, user, host, store);
	reads = reads + 1;
	if not ok then
		fail("the read failed: " .. tostring(items), text);
	end
	items = items or {};
	if type(items) ~= "table" then
		fail("the read gave no list", text);
	end
	damaged = damaged + (warnings() > warned and 1 or 0);
	-- What the first read left on the disk reads to the same items, and with no word.
	local before = warnings();
	local again_ok, again = pcall(olddm.list_load, user, host, store);
	if not again_ok or keys(again or {}) ~= keys(items) or warnings() ~= before then
		fail("the list that the read left reads otherwise", text);
	end
	os.remove(path .. ".torn");
	for number = 2, 4 do os.remove(("%s.torn.%d"):format(path, number)); end
	os.remove(path);
end

disk.remove();
print(("%d lists read in %d s, %d of them damaged past the server's own reader, seed %d, nothing found"):format(reads,
	seconds, damaged, seed));
