// The schemas of the browsers' own databases as current versions create them, with a few rows
// each, so the washers meet the tables, columns and indexes they meet on a user's disk.
#pragma once

namespace nimbra::test {

// One visited page, with the visit, search term and download link that belong to a history. The
// visit is inserted without an id, so SQLite gives it 1, and the rows list test counts on that
// when it looks for keys 1, 7 and 8. That test also adds a url and a visit, which makes 2 visits,
// 2 urls, 1 term and 1 chain link: 6 rows in 4 tables. A further row in one of those tables would
// change that count. The meta row must outlive a history wash. The urls rows are inserted by
// position, so a new column there breaks the inserts here and in that test.
constexpr const char* kChromeHistory = R"(
CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
CREATE TABLE urls(id INTEGER PRIMARY KEY AUTOINCREMENT,url LONGVARCHAR,title LONGVARCHAR,visit_count INTEGER DEFAULT 0 NOT NULL,typed_count INTEGER DEFAULT 0 NOT NULL,last_visit_time INTEGER NOT NULL,hidden INTEGER DEFAULT 0 NOT NULL);
CREATE TABLE visits(id INTEGER PRIMARY KEY AUTOINCREMENT,url INTEGER NOT NULL,visit_time INTEGER NOT NULL,from_visit INTEGER,external_referrer_url TEXT,transition INTEGER DEFAULT 0 NOT NULL,segment_id INTEGER,visit_duration INTEGER DEFAULT 0 NOT NULL,incremented_omnibox_typed_score BOOLEAN DEFAULT FALSE NOT NULL,opener_visit INTEGER,originator_cache_guid TEXT,originator_visit_id INTEGER,originator_from_visit INTEGER,originator_opener_visit INTEGER,is_known_to_sync BOOLEAN DEFAULT FALSE NOT NULL,consider_for_ntp_most_visited BOOLEAN DEFAULT FALSE NOT NULL,visited_link_id INTEGER DEFAULT 0 NOT NULL,app_id TEXT);
CREATE TABLE visit_source(id INTEGER PRIMARY KEY,source INTEGER NOT NULL);
CREATE TABLE keyword_search_terms (keyword_id INTEGER NOT NULL,url_id INTEGER NOT NULL,term LONGVARCHAR NOT NULL,normalized_term LONGVARCHAR NOT NULL);
CREATE TABLE downloads (id INTEGER PRIMARY KEY,guid VARCHAR NOT NULL,current_path LONGVARCHAR NOT NULL,target_path LONGVARCHAR NOT NULL,start_time INTEGER NOT NULL,received_bytes INTEGER NOT NULL,total_bytes INTEGER NOT NULL,state INTEGER NOT NULL,danger_type INTEGER NOT NULL,interrupt_reason INTEGER NOT NULL,hash BLOB NOT NULL,end_time INTEGER NOT NULL,opened INTEGER NOT NULL,last_access_time INTEGER NOT NULL,transient INTEGER NOT NULL,referrer VARCHAR NOT NULL,site_url VARCHAR NOT NULL,embedder_download_data VARCHAR NOT NULL,tab_url VARCHAR NOT NULL,tab_referrer_url VARCHAR NOT NULL,http_method VARCHAR NOT NULL,by_ext_id VARCHAR NOT NULL,by_ext_name VARCHAR NOT NULL,by_web_app_id VARCHAR NOT NULL,etag VARCHAR NOT NULL,last_modified VARCHAR NOT NULL,mime_type VARCHAR(255) NOT NULL,original_mime_type VARCHAR(255) NOT NULL);
CREATE TABLE downloads_url_chains (id INTEGER NOT NULL,chain_index INTEGER NOT NULL,url LONGVARCHAR NOT NULL, PRIMARY KEY (id, chain_index) );
CREATE TABLE segments (id INTEGER PRIMARY KEY,name VARCHAR,url_id INTEGER NON NULL);
CREATE TABLE segment_usage (id INTEGER PRIMARY KEY,segment_id INTEGER NOT NULL,time_slot INTEGER NOT NULL,visit_count INTEGER DEFAULT 0 NOT NULL);
CREATE TABLE visited_links(id INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL,link_url_id INTEGER NOT NULL,top_level_url LONGVARCHAR NOT NULL,frame_url LONGVARCHAR NOT NULL,visit_count INTEGER DEFAULT 0 NOT NULL);
CREATE INDEX visits_url_index ON visits (url);
CREATE INDEX urls_url_index ON urls (url);
CREATE INDEX keyword_search_terms_index1 ON keyword_search_terms (keyword_id, normalized_term);
INSERT INTO meta VALUES('version','70');
INSERT INTO urls VALUES(1,'https://private.example/page','Private page',3,1,13300000000000000,0);
INSERT INTO visits(url, visit_time) VALUES(1, 13300000000000000);
INSERT INTO keyword_search_terms VALUES(2, 1, 'Secret Term', 'secret term');
INSERT INTO downloads_url_chains VALUES(1, 0, 'https://private.example/file.zip');
)";

// Five cookies whose hosts try how a site name is matched. For example.com, the first two are the
// domain cookie with its leading dot and a subdomain. The third host ends in the same letters but
// without a dot before them, the fourth only begins with the name, and the fifth has nothing to do
// with it. A plain suffix or prefix comparison would therefore take a wrong row. The table has no
// integer primary key, so rows are told apart by SQLite's implicit rowid, and creation_utc is just
// an ordinary column. The two cookies named track pass the unique index because their hosts
// differ.
constexpr const char* kChromeCookies = R"(
CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
CREATE TABLE cookies(creation_utc INTEGER NOT NULL,host_key TEXT NOT NULL,top_frame_site_key TEXT NOT NULL,name TEXT NOT NULL,value TEXT NOT NULL,encrypted_value BLOB NOT NULL,path TEXT NOT NULL,expires_utc INTEGER NOT NULL,is_secure INTEGER NOT NULL,is_httponly INTEGER NOT NULL,last_access_utc INTEGER NOT NULL,has_expires INTEGER NOT NULL,is_persistent INTEGER NOT NULL,priority INTEGER NOT NULL,samesite INTEGER NOT NULL,source_scheme INTEGER NOT NULL,source_port INTEGER NOT NULL,last_update_utc INTEGER NOT NULL,source_type INTEGER NOT NULL,has_cross_site_ancestor INTEGER NOT NULL);
CREATE UNIQUE INDEX cookies_unique_index ON cookies(host_key, top_frame_site_key, has_cross_site_ancestor, name, path, source_scheme, source_port);
INSERT INTO meta VALUES('version','24');
INSERT INTO cookies VALUES(1,'.example.com','','sid','a',x'',  '/',0,1,1,0,1,1,1,0,2,443,0,0,0);
INSERT INTO cookies VALUES(2,'www.example.com','','pref','b',x'','/',0,1,1,0,1,1,1,0,2,443,0,0,0);
INSERT INTO cookies VALUES(3,'notexample.com','','track','c',x'','/',0,1,1,0,1,1,1,0,2,443,0,0,0);
INSERT INTO cookies VALUES(4,'example.com.evil.net','','track','d',x'','/',0,1,1,0,1,1,1,0,2,443,0,0,0);
INSERT INTO cookies VALUES(5,'.tracker.test','','id','e',x'','/',0,1,1,0,1,1,1,0,2,443,0,0,0);
)";

// One typed form entry next to one search engine in the same file, so that clearing the entries
// can be told from emptying the database. The address typed is already in lower case, so value and
// value_lower hold the same text. SQLite also copies it into the index behind the primary key
// (name, value) and into autofill_name_value_lower, so a search of the raw bytes can meet it in
// index pages as well as in the table. The primary key allows the same name again with another
// value, but not the same pair twice.
constexpr const char* kChromeWebData = R"(
CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
CREATE TABLE autofill (name VARCHAR, value VARCHAR, value_lower VARCHAR, date_created INTEGER DEFAULT 0, date_last_used INTEGER DEFAULT 0, count INTEGER DEFAULT 1, PRIMARY KEY (name, value));
CREATE INDEX autofill_name ON autofill (name);
CREATE INDEX autofill_name_value_lower ON autofill (name, value_lower);
CREATE TABLE keywords (id INTEGER PRIMARY KEY,short_name VARCHAR NOT NULL,keyword VARCHAR NOT NULL,favicon_url VARCHAR NOT NULL,url VARCHAR NOT NULL);
INSERT INTO autofill VALUES('email','me@private.example','me@private.example',1,1,4);
INSERT INTO keywords VALUES(1,'Search','s','','https://search.example/?q={searchTerms}');
)";

// One saved login. The insert names its columns because the table has many: origin_url,
// signon_realm, date_created, blacklisted_by_user and scheme have to be given, being NOT NULL
// without a default, while the user name and password are there to make the row hold a login worth
// noticing. The other columns fall back to their defaults or NULL, and id becomes 1. Since
// username_element and password_element stay NULL, and SQLite treats NULLs as distinct in a UNIQUE
// constraint, the same insert run twice would add a second row instead of failing.
constexpr const char* kChromeLoginData = R"(
CREATE TABLE meta(key LONGVARCHAR NOT NULL UNIQUE PRIMARY KEY, value LONGVARCHAR);
CREATE TABLE logins (origin_url VARCHAR NOT NULL, action_url VARCHAR, username_element VARCHAR, username_value VARCHAR, password_element VARCHAR, password_value BLOB, submit_element VARCHAR, signon_realm VARCHAR NOT NULL, date_created INTEGER NOT NULL, blacklisted_by_user INTEGER NOT NULL, scheme INTEGER NOT NULL, password_type INTEGER, times_used INTEGER, form_data BLOB, display_name VARCHAR, icon_url VARCHAR, federation_url VARCHAR, skip_zero_click INTEGER, generation_upload_status INTEGER, possible_username_pairs BLOB, id INTEGER PRIMARY KEY AUTOINCREMENT, date_last_used INTEGER NOT NULL DEFAULT 0, moving_blocked_for BLOB, date_password_modified INTEGER NOT NULL DEFAULT 0, sender_email VARCHAR, sender_name VARCHAR, date_received INTEGER, sharing_notification_displayed INTEGER NOT NULL DEFAULT 0, keychain_identifier BLOB, sender_profile_image_url VARCHAR, date_last_filled INTEGER NOT NULL DEFAULT 0, actor_login_approved INTEGER NOT NULL DEFAULT 0, UNIQUE (origin_url, username_element, username_value, password_element, signon_realm));
INSERT INTO logins(origin_url, signon_realm, date_created, blacklisted_by_user, scheme, username_value, password_value) VALUES('https://bank.example/','https://bank.example/',1,0,0,'me',x'763130');
)";

// Four places, each held differently: 1 by a bookmark, 3 by a keyword, 4 by an annotation although
// its foreign_count is 0, and 2 by nothing but its history. A history wash takes place 2 with all
// visits and leaves 1, 3 and 4. Origin 2 is shared by places 2 and 4, so it has to stay when place
// 2 goes. WAL mode is stored in the file, so later connections write to a -wal log too.
// PutDatabase copies the main file alone, which is complete only once the log has been copied
// back, as SQLite does when the last connection closes.
constexpr const char* kFirefoxPlaces = R"(
PRAGMA journal_mode=WAL;
CREATE TABLE moz_origins ( id INTEGER PRIMARY KEY, prefix TEXT NOT NULL, host TEXT NOT NULL, frecency INTEGER NOT NULL, recalc_frecency INTEGER NOT NULL DEFAULT 0, alt_frecency INTEGER, recalc_alt_frecency INTEGER NOT NULL DEFAULT 0, UNIQUE (prefix, host) );
CREATE TABLE moz_places (   id INTEGER PRIMARY KEY, url LONGVARCHAR, title LONGVARCHAR, rev_host LONGVARCHAR, visit_count INTEGER DEFAULT 0, hidden INTEGER DEFAULT 0 NOT NULL, typed INTEGER DEFAULT 0 NOT NULL, frecency INTEGER DEFAULT -1 NOT NULL, last_visit_date INTEGER , guid TEXT, foreign_count INTEGER DEFAULT 0 NOT NULL, url_hash INTEGER DEFAULT 0 NOT NULL , description TEXT, preview_image_url TEXT, site_name TEXT, origin_id INTEGER REFERENCES moz_origins(id), recalc_frecency INTEGER NOT NULL DEFAULT 0, alt_frecency INTEGER, recalc_alt_frecency INTEGER NOT NULL DEFAULT 0);
CREATE TABLE moz_historyvisits (  id INTEGER PRIMARY KEY, from_visit INTEGER, place_id INTEGER, visit_date INTEGER, visit_type INTEGER, session INTEGER, source INTEGER DEFAULT 0 NOT NULL, triggeringPlaceId INTEGER);
CREATE TABLE moz_inputhistory (  place_id INTEGER NOT NULL, input LONGVARCHAR NOT NULL, use_count INTEGER, PRIMARY KEY (place_id, input));
CREATE TABLE moz_bookmarks (  id INTEGER PRIMARY KEY, type INTEGER, fk INTEGER DEFAULT NULL, parent INTEGER, position INTEGER, title LONGVARCHAR, keyword_id INTEGER, folder_type TEXT, dateAdded INTEGER, lastModified INTEGER, guid TEXT, syncStatus INTEGER NOT NULL DEFAULT 0, syncChangeCounter INTEGER NOT NULL DEFAULT 1);
CREATE TABLE moz_keywords (  id INTEGER PRIMARY KEY AUTOINCREMENT, keyword TEXT UNIQUE, place_id INTEGER, post_data TEXT);
CREATE TABLE moz_anno_attributes (  id INTEGER PRIMARY KEY, name VARCHAR(32) UNIQUE NOT NULL);
CREATE TABLE moz_annos (  id INTEGER PRIMARY KEY, place_id INTEGER NOT NULL, anno_attribute_id INTEGER, content LONGVARCHAR, flags INTEGER DEFAULT 0, expiration INTEGER DEFAULT 0, type INTEGER DEFAULT 0, dateAdded INTEGER DEFAULT 0, lastModified INTEGER DEFAULT 0);
CREATE TABLE moz_meta (key TEXT PRIMARY KEY, value NOT NULL) WITHOUT ROWID;
CREATE TABLE moz_places_metadata (id INTEGER PRIMARY KEY, place_id INTEGER NOT NULL, referrer_place_id INTEGER, created_at INTEGER NOT NULL DEFAULT 0, updated_at INTEGER NOT NULL DEFAULT 0, total_view_time INTEGER NOT NULL DEFAULT 0, typing_time INTEGER NOT NULL DEFAULT 0, key_presses INTEGER NOT NULL DEFAULT 0, scrolling_time INTEGER NOT NULL DEFAULT 0, scrolling_distance INTEGER NOT NULL DEFAULT 0, document_type INTEGER NOT NULL DEFAULT 0, search_query_id INTEGER);
CREATE TABLE moz_places_metadata_search_queries ( id INTEGER PRIMARY KEY, terms TEXT NOT NULL UNIQUE );
CREATE INDEX moz_places_url_hashindex ON moz_places (url_hash);
CREATE UNIQUE INDEX moz_places_guid_uniqueindex ON moz_places (guid);
CREATE INDEX moz_historyvisits_placedateindex ON moz_historyvisits (place_id, visit_date);
CREATE INDEX moz_bookmarks_itemindex ON moz_bookmarks (fk, type);
INSERT INTO moz_origins VALUES(1,'https://','bookmarked.example',100,0,NULL,0);
INSERT INTO moz_origins VALUES(2,'https://','private.example',100,0,NULL,0);
INSERT INTO moz_origins VALUES(3,'https://','keyword.example',100,0,NULL,0);
INSERT INTO moz_places(id,url,title,visit_count,last_visit_date,guid,foreign_count,origin_id) VALUES(1,'https://bookmarked.example/','Bookmarked',5,1700000000000000,'aaaaaaaaaaaa',1,1);
INSERT INTO moz_places(id,url,title,visit_count,last_visit_date,guid,foreign_count,origin_id) VALUES(2,'https://private.example/visited','Private visit',2,1700000000000000,'bbbbbbbbbbbb',0,2);
INSERT INTO moz_places(id,url,title,visit_count,last_visit_date,guid,foreign_count,origin_id) VALUES(3,'https://keyword.example/?q=%s','Keyword search',0,NULL,'cccccccccccc',1,3);
INSERT INTO moz_places(id,url,title,visit_count,last_visit_date,guid,foreign_count,origin_id) VALUES(4,'https://private.example/annotated','Annotated',1,1700000000000000,'dddddddddddd',0,2);
INSERT INTO moz_historyvisits(place_id,visit_date,visit_type) VALUES(1,1700000000000000,1),(2,1700000000000000,1),(4,1700000000000000,1);
INSERT INTO moz_inputhistory VALUES(2,'priv',1);
INSERT INTO moz_bookmarks VALUES(1,2,NULL,0,0,'',NULL,NULL,1,1,'root________',1,1);
INSERT INTO moz_bookmarks VALUES(2,1,1,1,0,'Bookmarked',NULL,NULL,1,1,'eeeeeeeeeeee',1,1);
INSERT INTO moz_keywords VALUES(1,'k',3,NULL);
INSERT INTO moz_anno_attributes VALUES(1,'downloads/destinationFileURI');
INSERT INTO moz_annos(place_id,anno_attribute_id,content) VALUES(4,1,'file:///C:/dl/file.zip');
INSERT INTO moz_places_metadata(place_id,created_at,updated_at,search_query_id) VALUES(2,1,1,1);
INSERT INTO moz_places_metadata_search_queries VALUES(1,'secret terms');
)";

constexpr const char* kFirefoxCookies = R"(
CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, originAttributes TEXT NOT NULL DEFAULT '', name TEXT, value TEXT, host TEXT, path TEXT, expiry INTEGER, lastAccessed INTEGER, creationTime INTEGER, isSecure INTEGER, isHttpOnly INTEGER, inBrowserElement INTEGER DEFAULT 0, sameSite INTEGER DEFAULT 0, schemeMap INTEGER DEFAULT 0, isPartitionedAttributeSet INTEGER DEFAULT 0, CONSTRAINT moz_uniqueid UNIQUE (name, host, path, originAttributes));
INSERT INTO moz_cookies(name,value,host,path) VALUES('sid','a','.example.com','/'),('pref','b','www.example.com','/'),('track','c','notexample.com','/'),('track','d','example.com.evil.net','/'),('id','e','.tracker.test','/');
)";

// One search entry, the site it came from and the link between them. The entry is inserted without
// an id and gets 1, which the link row (1, 1) relies on. The link goes with its entry by cascade
// only on a connection that has foreign keys turned on, which SQLite does not do by default. Even
// then the moz_sources row stays, because the cascade runs from a source to its links and not
// back, so the site's address remains until it is deleted itself. The link table is WITHOUT ROWID:
// its rows can be addressed only by their key pair, not by a rowid.
constexpr const char* kFirefoxFormHistory = R"(
CREATE TABLE moz_formhistory (id INTEGER PRIMARY KEY, fieldname TEXT NOT NULL, value TEXT NOT NULL, timesUsed INTEGER, firstUsed INTEGER, lastUsed INTEGER, guid TEXT);
CREATE TABLE moz_deleted_formhistory (id INTEGER PRIMARY KEY, timeDeleted INTEGER, guid TEXT);
CREATE TABLE moz_sources (id INTEGER PRIMARY KEY, source TEXT NOT NULL);
CREATE TABLE moz_history_to_sources (history_id INTEGER, source_id INTEGER, PRIMARY KEY (history_id, source_id), FOREIGN KEY (history_id) REFERENCES moz_formhistory(id) ON DELETE CASCADE, FOREIGN KEY (source_id) REFERENCES moz_sources(id) ON DELETE CASCADE) WITHOUT ROWID;
CREATE INDEX moz_formhistory_index ON moz_formhistory (fieldname);
INSERT INTO moz_formhistory(fieldname,value,timesUsed) VALUES('searchbar-history','secret search',1);
INSERT INTO moz_sources VALUES(1,'https://private.example/');
INSERT INTO moz_history_to_sources VALUES(1,1);
)";

}  // namespace nimbra::test
