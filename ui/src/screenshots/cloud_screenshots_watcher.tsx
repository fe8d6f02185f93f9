import { useEffect } from 'react';
import { useBackendQuery } from '../common/cloud/backend_scope';

/**
 * Hands every answer of the backend's screenshot list to `onChange`, and no value once removed.
 * Draws nothing; inside a backend scope.
 */
export function CloudScreenshotsWatcher({ onChange }: { readonly onChange: (screenshots: unknown) => void }) {
  const screenshots = useBackendQuery('screenshots:list');
  useEffect(() => {
    if (screenshots !== undefined) onChange(screenshots);
  }, [screenshots, onChange]);
  useEffect(() => () => onChange(undefined), [onChange]);
  return null;
}
