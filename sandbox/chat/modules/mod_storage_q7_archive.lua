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
