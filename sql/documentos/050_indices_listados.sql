-- The invoice list counts the staged supplier lines of every listed invoice that differ from it
-- (comparativa_error = 1): with the flag in the index the count reads the index alone.
CREATE INDEX ix_cavoec_lineas_documento_error ON cavoec_lineas_documento (nofacturalocal, comparativa_error);
