-- Every sequence that feeds a key continues after the demo's highest key, so new rows
-- (and the keys the application draws) never collide with the demo's.
DO $$
DECLARE
  s record;
  v_max numeric;
BEGIN
  FOR s IN
    SELECT sn.nspname AS seq_schema, sc.relname AS seq_name,
           tn.nspname AS tab_schema, tc.relname AS tab_name, a.attname AS col_name
      FROM pg_depend d
      JOIN pg_class sc ON sc.oid = d.objid AND sc.relkind = 'S'
      JOIN pg_namespace sn ON sn.oid = sc.relnamespace
      JOIN pg_class tc ON tc.oid = d.refobjid
      JOIN pg_namespace tn ON tn.oid = tc.relnamespace
      JOIN pg_attribute a ON a.attrelid = d.refobjid AND a.attnum = d.refobjsubid
     WHERE d.deptype = 'a' AND sn.nspname LIKE 'norax%'
  LOOP
    EXECUTE format('SELECT max(%I) FROM %I.%I', s.col_name, s.tab_schema, s.tab_name) INTO v_max;
    IF v_max IS NOT NULL THEN
      PERFORM setval(format('%I.%I', s.seq_schema, s.seq_name), greatest(v_max, 1)::bigint, true);
    END IF;
  END LOOP;
END;
$$;

DROP TABLE demo_rota, demo_item, demo_sortimento, demo_pedido, demo_cliente, demo_representante,
           demo_veiculo, demo_produto, demo_cidade;

ANALYZE;
