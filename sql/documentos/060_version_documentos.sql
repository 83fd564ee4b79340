-- Every save of a shipping document or an invoice raises its version, so an editor finds out
-- that another station saved the document since it was loaded.
ALTER TABLE bl ADD COLUMN IF NOT EXISTS version INT UNSIGNED NOT NULL DEFAULT 0;
ALTER TABLE facturas ADD COLUMN IF NOT EXISTS version INT UNSIGNED NOT NULL DEFAULT 0;
