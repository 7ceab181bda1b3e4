-- The database a group of estates shares. `luminglu --group-init CONNINFO` runs it as the database's
-- owner; run again it changes nothing. {estates} is the role every estate's own role belongs to and
-- {admin} the group administrator's role. Row-level security decides what each may see: an estate
-- writes only its own rows, reads what the group shares and never another estate's private rows.

-- Searching the listings for any part of a text.
create extension if not exists pg_trgm;

create table if not exists estates (
    id serial primary key,
    name text not null unique,
    role name not null unique,
    added timestamptz not null default now()
);

-- The estate of the role signed in, null for any other role.
create or replace function group_estate() returns integer language sql stable security definer
    set search_path = public as $$ select id from estates where role = session_user $$;

create table if not exists group_key (
    id integer primary key check (id = 1),
    secret text not null
);
insert into group_key
    values (1, replace(gen_random_uuid()::text, '-', '') || replace(gen_random_uuid()::text, '-', ''))
    on conflict do nothing;

create table if not exists group_notice (
    id integer primary key check (id = 1),
    body text not null default ''
);
insert into group_notice values (1, '') on conflict do nothing;

create table if not exists blacklist (
    estate integer not null default group_estate() references estates,
    entry bigint not null,
    tenant_name text not null,
    id_hash text not null default '',
    reason text not null default '',
    listed_on date,
    published timestamptz not null default now(),
    primary key (estate, entry)
);
create index if not exists blacklist_by_hash on blacklist (id_hash) where id_hash <> '';
create index if not exists blacklist_by_name on blacklist (tenant_name);

create table if not exists list_requests (
    asker integer not null default group_estate() references estates,
    owner integer not null references estates,
    state text not null default '待答复' check (state in ('待答复', '同意', '拒绝')),
    asked timestamptz not null default now(),
    answered timestamptz,
    primary key (asker, owner),
    check (asker <> owner)
);

create table if not exists listings (
    estate integer not null default group_estate() references estates,
    unit bigint not null,
    building text not null default '',
    unit_code text not null,
    unit_type text not null default '',
    area numeric(14, 2),
    rent numeric(14, 2),
    phone text not null default '',
    refreshed timestamptz not null default now(),
    search_text text generated always as (building || ' ' || unit_code || ' ' || unit_type) stored,
    primary key (estate, unit)
);
create index if not exists listings_newest on listings (refreshed desc, estate, unit);
create index if not exists listings_search on listings using gin (search_text gin_trgm_ops);

create table if not exists announcements (
    estate integer not null default group_estate() references estates,
    entry text not null,
    title text not null,
    body text not null default '',
    valid_until date,
    published timestamptz not null default now(),
    primary key (estate, entry)
);
create index if not exists announcements_newest on announcements (published desc);

create table if not exists summaries (
    estate integer not null default group_estate() references estates,
    month text not null check (month ~ '^[0-9]{4}-[0-9]{2}$'),
    rent numeric(14, 2) not null default 0,
    utilities numeric(14, 2) not null default 0,
    late_fees numeric(14, 2) not null default 0,
    check_ins numeric(14, 2) not null default 0,
    supplementary numeric(14, 2) not null default 0,
    other_income numeric(14, 2) not null default 0,
    expenses numeric(14, 2) not null default 0,
    refunds numeric(14, 2) not null default 0,
    deposits_held numeric(14, 2) not null default 0,
    units integer not null default 0,
    vacant_days integer not null default 0,
    uploaded timestamptz not null default now(),
    primary key (estate, month)
);

create table if not exists contacts (
    estate integer not null default group_estate() references estates,
    tenant bigint not null,
    tenant_name text not null,
    contact text not null default '',
    phone text not null default '',
    unit_code text not null default '',
    uploaded timestamptz not null default now(),
    primary key (estate, tenant)
);

-- One row per upload that arrived: an upload sent again after its answer was lost is known here.
create table if not exists receipts (
    estate integer not null default group_estate() references estates,
    job text not null,
    kind text not null,
    arrived timestamptz not null default now(),
    primary key (estate, job)
);

-- The lists an estate may read whole: its own and those whose estate accepted its request.
create or replace function readable_lists() returns setof integer language sql stable security definer
    set search_path = public as $$
    select group_estate()
    union all
    select owner from list_requests where asker = group_estate() and state = '同意' $$;

-- The entries of every estate that match a keyed identity number, or a name when there is none.
create or replace function blacklist_matches(hash text, tenant text)
    returns table (tenant_name text, reason text, estate text, listed_on date)
    language sql stable security definer set search_path = public as $$
    select b.tenant_name, b.reason, e.name, b.listed_on
      from blacklist b join estates e on e.id = b.estate
     where group_estate() is not null and coalesce(hash, '') <> '' and b.id_hash <> '' and b.id_hash = hash
    union all
    select b.tenant_name, b.reason, e.name, b.listed_on
      from blacklist b join estates e on e.id = b.estate
     where group_estate() is not null and coalesce(hash, '') = '' and coalesce(tenant, '') <> '' and b.tenant_name = tenant
     order by 4 desc nulls last, 3
     limit 20 $$;

-- The administrator's table: every estate by month.
create or replace view summaries_by_estate with (security_barrier) as
    select e.name as estate_name, s.* from summaries s join estates e on e.id = s.estate;

do $$ begin
    if not exists (select 1 from pg_roles where rolname = '{estates}') then create role "{estates}" nologin; end if;
    if not exists (select 1 from pg_roles where rolname = '{admin}') then create role "{admin}" login; end if;
end $$;

revoke all on all tables in schema public from public;
revoke all on function group_estate(), readable_lists(), blacklist_matches(text, text) from public;
grant usage on schema public to "{estates}", "{admin}";
grant execute on function group_estate(), readable_lists(), blacklist_matches(text, text) to "{estates}";
grant execute on function group_estate() to "{admin}";
grant select on estates, group_notice to "{estates}", "{admin}";
grant select on group_key to "{estates}";
grant update (body) on group_notice to "{admin}";
grant select, insert, update, delete on blacklist, listings, announcements, summaries, contacts to "{estates}";
grant select, insert, delete on list_requests to "{estates}";
grant update (state, answered) on list_requests to "{estates}";
grant select, insert on receipts to "{estates}";
grant select on summaries, summaries_by_estate to "{admin}";
grant select on listings, announcements to "{admin}";

alter table blacklist enable row level security;
alter table list_requests enable row level security;
alter table listings enable row level security;
alter table announcements enable row level security;
alter table summaries enable row level security;
alter table contacts enable row level security;
alter table receipts enable row level security;

drop policy if exists own on blacklist;
drop policy if exists shared on blacklist;
create policy own on blacklist for all to "{estates}"
    using (estate = (select group_estate())) with check (estate = (select group_estate()));
create policy shared on blacklist for select to "{estates}" using (estate in (select readable_lists()));

drop policy if exists asked on list_requests;
drop policy if exists withdrawn on list_requests;
drop policy if exists seen on list_requests;
drop policy if exists answered on list_requests;
create policy asked on list_requests for insert to "{estates}"
    with check (asker = (select group_estate()) and state = '待答复');
create policy withdrawn on list_requests for delete to "{estates}" using (asker = (select group_estate()));
create policy seen on list_requests for select to "{estates}"
    using ((select group_estate()) in (asker, owner));
create policy answered on list_requests for update to "{estates}"
    using (owner = (select group_estate())) with check (owner = (select group_estate()));

drop policy if exists own on listings;
drop policy if exists shared on listings;
drop policy if exists administrator on listings;
create policy own on listings for all to "{estates}"
    using (estate = (select group_estate())) with check (estate = (select group_estate()));
create policy shared on listings for select to "{estates}" using (true);
create policy administrator on listings for select to "{admin}" using (true);

drop policy if exists own on announcements;
drop policy if exists shared on announcements;
drop policy if exists administrator on announcements;
create policy own on announcements for all to "{estates}"
    using (estate = (select group_estate())) with check (estate = (select group_estate()));
create policy shared on announcements for select to "{estates}" using (true);
create policy administrator on announcements for select to "{admin}" using (true);

drop policy if exists own on summaries;
drop policy if exists administrator on summaries;
create policy own on summaries for all to "{estates}"
    using (estate = (select group_estate())) with check (estate = (select group_estate()));
create policy administrator on summaries for select to "{admin}" using (true);

drop policy if exists own on contacts;
create policy own on contacts for all to "{estates}"
    using (estate = (select group_estate())) with check (estate = (select group_estate()));

drop policy if exists own on receipts;
create policy own on receipts for all to "{estates}"
    using (estate = (select group_estate())) with check (estate = (select group_estate()));
