-- Stand-in host ERP database: one schema per ERP module.
-- Names are unquoted so that SQL written as NORAX_VEN.PEDIDO folds to norax_ven.pedido.

CREATE SCHEMA IF NOT EXISTS norax;      -- shared objects, session helpers, error messages
CREATE SCHEMA IF NOT EXISTS norax_ven;  -- sales: orders, products, parameters, manifests
CREATE SCHEMA IF NOT EXISTS norax_fin;  -- customers, delivery places, regions, representatives
CREATE SCHEMA IF NOT EXISTS norax_fis;  -- companies, fixed assets, accounting
CREATE SCHEMA IF NOT EXISTS norax_mat;  -- states, materials, families, groups, suppliers, API tables
CREATE SCHEMA IF NOT EXISTS norax_fro;  -- fleet: vehicles, models, owners, trip expenses
CREATE SCHEMA IF NOT EXISTS norax_rh;   -- employees (drivers and their assistants)
CREATE SCHEMA IF NOT EXISTS norax_nfe;  -- invoices, freight documents, document-manager settings
