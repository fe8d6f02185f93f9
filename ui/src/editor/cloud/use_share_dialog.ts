import { useReducer } from 'react';
import { useCloud } from '../../common/cloud/cloud_context';
import { error_text } from '../../common/error_text';
import { type ProjectEntry, read_project_entry } from '../../common/project/project_entry';
import { toast } from '../../common/ui/toast';
import { useWindowServices } from '../../desktop/window_context';
import { confirmTenantFor } from './confirm_tenant';
import { publishProject } from './publish_project';
import { INITIAL_SHARE_DIALOG, share_dialog_reducer, share_view, SHARE_TEXTS, SHARED, title_to_rename, UPLOAD_FAILED } from './share_dialog_model';
import { useProjectUpload } from './use_project_upload';
import { useTenantQuestion } from './use_tenant_question';

/**
 * The share dialog of the open project: its form, the upload through the core with the progress
 * the core reports for this project, and the link of the web copy. Every project the core answers
 * goes to `onProjectChange`, so the editor shows the project as it now stands.
 */
export function useShareDialog(project: ProjectEntry, onProjectChange: (project: ProjectEntry) => void) {
  const { desktop_api } = useWindowServices();
  const cloud = useCloud();
  const [state, dispatch] = useReducer(share_dialog_reducer, INITIAL_SHARE_DIALOG);
  const { question, switcher } = useTenantQuestion();
  const { latest, change, services, openAddress } = useProjectUpload(project, onProjectChange, (progress) => dispatch({ type: 'progressed', progress }));

  const upload = async () => {
    if (state.uploading) return;
    if (!(await confirmTenantFor(cloud.account, latest.current.cloud, switcher))) return;
    dispatch({ type: 'started' });
    try {
      const title = title_to_rename(state.title, latest.current.title);
      if (title !== null) {
        const renamed = read_project_entry(await desktop_api.renameProject(latest.current.id, title));
        if (renamed !== null) change(renamed);
      }
      const shared = await publishProject(latest.current, state.makePublic, change, services);
      change(shared);
      dispatch({ type: 'finished' });
      toast.success(SHARED);
    } catch (error) {
      dispatch({ type: 'failed', message: error_text(error, UPLOAD_FAILED) });
    }
  };

  const copyLink = (url: string) =>
    desktop_api.copyText(url).then(
      () => void toast.success(SHARE_TEXTS.linkCopied),
      () => void toast.error(SHARE_TEXTS.copyFailed),
    );

  const openLink = async () => {
    const copy = latest.current.cloud;
    if (copy === null || !(await confirmTenantFor(cloud.account, copy, switcher))) return;
    await openAddress(copy.shareUrl);
  };

  return {
    state,
    view: share_view(project, cloud.status, cloud.account),
    question,
    open: () => dispatch({ type: 'opened', title: latest.current.title }),
    close: () => dispatch({ type: 'closed' }),
    setTitle: (title: string) => dispatch({ type: 'titleChanged', title }),
    setMakePublic: (makePublic: boolean) => dispatch({ type: 'makePublicChanged', makePublic }),
    signIn: cloud.signIn,
    upload: () => void upload(),
    copyLink: (url: string) => void copyLink(url),
    openLink: () => void openLink(),
  };
}

export type ShareDialogModel = ReturnType<typeof useShareDialog>;
