-- The application role. A connection the library opens by itself switches to it
-- (SET ROLE), so it needs the rights the ERP gives its users. The role is a
-- cluster object: created once, reused by every database of the cluster.
DO $$
BEGIN
  IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'norax_user') THEN
    CREATE ROLE norax_user NOLOGIN;
  END IF;
END
$$;

DO $$
DECLARE
  s text;
BEGIN
  FOREACH s IN ARRAY ARRAY['norax', 'norax_ven', 'norax_fin', 'norax_fis', 'norax_mat',
                           'norax_fro', 'norax_rh', 'norax_nfe'] LOOP
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO norax_user', s);
    EXECUTE format('GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA %I TO norax_user', s);
    EXECUTE format('GRANT USAGE, SELECT, UPDATE ON ALL SEQUENCES IN SCHEMA %I TO norax_user', s);
    EXECUTE format('GRANT EXECUTE ON ALL FUNCTIONS IN SCHEMA %I TO norax_user', s);
  END LOOP;
END
$$;
