-- The message archives, in the files and the format of the server's internal storage, which reads, pages and deletes
-- them. Only the writing is our own: every message is archived twice, for its sender and for its recipient, and the
-- internal storage's general serializer made that the largest part of what a message cost the server, so that the
-- messages behind it waited. A stanza has few shapes, and is written here as the same Lua table in one pass.

local storagemanager = require "core.storagemanager";
local datamanager = storagemanager.olddm;
local st = require "util.stanza";
local now = require "util.time".now;
local id = require "util.id".medium;
local datetime = require "util.datetime";
local jid_join = require "util.jid".join;

local host = module.host;
local item_limit = module:get_option_number("storage_archive_item_limit", 10000);
local internal = storagemanager.load_driver(host, "internal");

local s_format, t_concat = string.format, table.concat;

-- An element as `util.stanza.preserialize` makes it, up to its closing brace: name, attributes, then the children in
-- order. A quoted string is a Lua literal that reads back as the same bytes.
local function write_element(element, out, extra_key, extra_value)
	out[#out + 1] = "{name=";
	out[#out + 1] = s_format("%q", element.name);
	out[#out + 1] = ";attr={";
	for key, value in pairs(element.attr) do
		if key ~= extra_key then
			out[#out + 1] = s_format("[%q]=%q;", key, value);
		end
	end
	if extra_key then
		out[#out + 1] = s_format("[%q]=%q;", extra_key, extra_value);
	end
	out[#out + 1] = "};";
	for i = 1, #element do
		local child = element[i];
		if type(child) == "table" then
			write_element(child, out);
			out[#out + 1] = "};";
		else
			out[#out + 1] = s_format("%q;", child);
		end
	end
end

-- The line that the internal storage would append for the item: the stanza with its stamp, its key, its time and
-- with whom it was exchanged.
local function item_line(stanza, key, when, with)
	local out = { "item(" };
	write_element(stanza, out, "stamp", datetime.datetime(when));
	out[#out + 1] = s_format("key=%q;when=%q;", key, when);
	if with ~= nil then
		out[#out + 1] = s_format("with=%q;", with);
	end
	out[#out + 1] = "});\n";
	return t_concat(out);
end

-- A kill while a line is appended leaves a torn record, and the internal storage then reads nothing of the whole
-- list: every archive, room log and offline queue of that account. Such a list is read as far as its records are
-- whole, a record appended after a torn one among them; the file is written again with them alone, so that the next
-- append follows a whole record, and what is torn is kept beside it (".torn", then ".torn.2" ...) for whoever looks
-- into it.
local envload = require "util.envload".envload;
local load_whole_list = datamanager.list_load;

-- The record that begins at `from`, as the items that it holds and where it ends; none when it is torn or damaged. A
-- record ends with ");" and a line end, which a quoted string writes only escaped, so a piece that does not load up to
-- one is either a record that a later such end completes, while its error stands at the piece's end, or damage.
local function record_at(text, from)
	local last = select(2, text:find(");\n", from, true));
	while last do
		local record = {};
		local chunk, err = envload(text:sub(from, last), "=record",
			{ item = function(value) record[#record + 1] = value; end });
		if chunk then
			if pcall(chunk) and #record > 0 then
				return record, last;
			end
			return nil;
		end
		if not tostring(err):find("<eof>", 1, true) then
			return nil;
		end
		last = select(2, text:find(");\n", last + 1, true));
	end
	return nil;
end

-- The items of a list's whole records, their text, and the text of what is torn between or after them.
local function whole_records(text)
	local items, whole, torn = {}, {}, {};
	local from = 1;
	while from <= #text do
		local record, last = record_at(text, from);
		if record then
			for _, value in ipairs(record) do
				items[#items + 1] = value;
			end
			whole[#whole + 1] = text:sub(from, last);
		else
			-- Up to where a record may begin again; a record appended right after a torn one follows it on its line.
			local next_record = text:find("item(", from + 1, true);
			last = next_record and next_record - 1 or #text;
			torn[#torn + 1] = text:sub(from, last);
		end
		from = last + 1;
	end
	return items, t_concat(whole), t_concat(torn);
end

-- The first free name for what is torn beside the list.
local function aside_name(path)
	for number = 1, math.huge do
		local name = number == 1 and path .. ".torn" or s_format("%s.torn.%d", path, number);
		local existing = io.open(name, "rb");
		if not existing then
			return name;
		end
		existing:close();
	end
end

local function list_load(username, host, store)
	local items, err = load_whole_list(username, host, store);
	if items or not err then
		return items, err;
	end
	local path = datamanager.getpath(username, host, store, "list");
	local file = io.open(path, "rb");
	if not file then
		return items, err;
	end
	local text = file:read("a");
	file:close();
	local whole_items, whole, torn = whole_records(text);
	if torn == "" then
		return whole_items;
	end
	local kept, why = datamanager.store_raw(aside_name(path), torn);
	if kept then
		kept, why = datamanager.store_raw(path, whole);
	end
	module:log("warn", "The list %s holds %d bytes that are no whole record; its %d whole records are read%s", path,
		#torn, #whole_items, kept and ", and the rest is set aside" or (", though it cannot be mended: " .. tostring(why)));
	return whole_items;
end
datamanager.list_load = list_load;

local driver = {};
local archive = {};

-- What this store does not do itself, the internal one does, on the same files.
local archive_mt = {
	__index = function(self, key)
		local own = archive[key];
		if own ~= nil then
			return own;
		end
		local value = self.inner[key];
		if type(value) == "function" then
			return function(wrapper, ...)
				return value(wrapper.inner, ...);
			end
		end
		return value;
	end;
};

-- How many items each user's archive holds, once counted.
local counts = {};

function driver:open(store, typ)
	local inner, err = internal:open(store, typ);
	if not inner or typ ~= "archive" then
		return inner, err;
	end
	return setmetatable({ store = store, inner = inner }, archive_mt);
end

function driver:stores(username)
	return internal:stores(username);
end

function driver:purge(username)
	counts = {};
	return internal:purge(username);
end

function archive:append(username, key, value, when, with)
	local count_key = jid_join(username, host, self.store);
	if key then
		-- A keyed item replaces the one with that key, which only the internal storage does.
		counts[count_key] = nil;
		return self.inner:append(username, key, value, when, with);
	end
	if not st.is_stanza(value) then
		return nil, "unsupported-datatype";
	end
	local count = counts[count_key];
	if not count then
		local items, err = datamanager.list_load(username, host, self.store);
		if not items and err then
			return nil, err;
		end
		count = items and #items or 0;
	end
	if count >= item_limit then
		counts[count_key] = count;
		return nil, "quota-limit";
	end
	key = id();
	local ok, err = datamanager.append_raw(username, host, self.store, "list", item_line(value, key, when or now(), with));
	if not ok then
		counts[count_key] = nil;
		return nil, err;
	end
	counts[count_key] = count + 1;
	return key;
end

function archive:delete(username, query)
	local count_key = jid_join(username, host, self.store);
	local count = counts[count_key];
	local removed, err = self.inner:delete(username, query);
	-- A partial delete says how many items it removed; after any other, the archive is counted again.
	if count and query and next(query) ~= nil and type(removed) == "number" then
		counts[count_key] = count - removed;
	else
		counts[count_key] = nil;
	end
	return removed, err;
end

module:provides("storage", driver);
