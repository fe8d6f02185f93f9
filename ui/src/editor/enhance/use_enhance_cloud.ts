import { useCallback, useEffect, useState } from 'react';
import { useCloud } from '../../common/cloud/cloud_context';
import { error_text } from '../../common/error_text';
import type { ProjectEntry } from '../../common/project/project_entry';
import { useWindowServices } from '../../desktop/window_context';
import { type EnhanceCloudState, enhance_site_state, read_lists } from './enhance_model';

const UNREACHABLE = 'Vantorix could not be reached';

/**
 * The cloud side of the enhance tool for one project: where its copy stands and, on this site, its
 * four lists, asked at once. `call` runs one enhance operation; `reload` asks the lists again.
 */
export function useEnhanceCloud(project: Pick<ProjectEntry, 'id' | 'cloud'>) {
  const { desktop_api } = useWindowServices();
  const { status, settings } = useCloud();
  const webUrl = settings?.webUrl ?? '';
  const [state, setState] = useState<EnhanceCloudState>({ kind: 'loading' });
  const [round, setRound] = useState(0);
  // A save gives a new project entry; the lists are asked again only when the copy itself changes.
  const copyServer = project.cloud?.server ?? null;
  const call = useCallback((name: string, args: Record<string, unknown> | null = null) => desktop_api.enhanceCall(project.id, name, args), [desktop_api, project.id]);
  useEffect(() => {
    if (status === 'checking' || settings === null) return setState({ kind: 'loading' });
    const site = enhance_site_state(status === 'signedIn', copyServer, webUrl);
    if (site !== 'onSite') return setState(site);
    let live = true;
    Promise.all([call('listInteractiveElements'), call('listDocuments'), call('listTaskProposals'), call('listTasks')]).then(
      ([interactions, documents, proposals, tasks]) => live && setState({ kind: 'ready', lists: read_lists(interactions, documents, proposals, tasks) }),
      (error: unknown) => live && setState({ kind: 'error', message: error_text(error, UNREACHABLE) || UNREACHABLE }),
    );
    return () => {
      live = false;
    };
  }, [status, settings, webUrl, copyServer, call, round]);
  const reload = useCallback(() => setRound((current) => current + 1), []);
  return { state, call, reload };
}
