-- The role the workstations sign in with on a shared PostgreSQL server. Run it as the database's
-- owner after `luminglu --home DIR --init` (and again after each upgrade of the program), with
-- psql -v role=NAME -f program-role.sql. The owner keeps the schema; the workstations may read and
-- write the estate's data, but the operation log only grows: its rows can be added, never changed
-- or removed.
grant usage on schema public to :"role";
grant select, insert, update, delete on all tables in schema public to :"role";
grant usage, select, update on all sequences in schema public to :"role";
revoke update, delete, truncate on log from :"role";
