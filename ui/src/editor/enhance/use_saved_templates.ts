import { useCallback, useEffect, useState } from 'react';
import { useCloud } from '../../common/cloud/cloud_context';
import { useWindowServices } from '../../desktop/window_context';
import { type BrandTemplate, read_templates } from './templates_model';

/** The templates saved on Vantorix, asked whenever the account is signed in, and saving a new one. */
export function useSavedTemplates(projectId: string) {
  const { desktop_api } = useWindowServices();
  const { status } = useCloud();
  const signedIn = status === 'signedIn';
  const [templates, setTemplates] = useState<readonly BrandTemplate[]>([]);
  const [round, setRound] = useState(0);
  useEffect(() => {
    if (!signedIn) return setTemplates([]);
    let live = true;
    desktop_api.enhanceCall(projectId, 'listTemplates', null).then(
      (reply) => live && setTemplates(read_templates(reply)),
      // Without the saved ones the built-in templates still apply.
      () => live && setTemplates([]),
    );
    return () => {
      live = false;
    };
  }, [signedIn, desktop_api, projectId, round]);
  /** Saves the template, then asks the list again; rejects with the backend's sentence. */
  const save = useCallback(
    async (template: BrandTemplate) => {
      await desktop_api.enhanceCall(projectId, 'saveTemplate', { ...template });
      setRound((current) => current + 1);
    },
    [desktop_api, projectId],
  );
  return { signedIn, templates, save };
}
