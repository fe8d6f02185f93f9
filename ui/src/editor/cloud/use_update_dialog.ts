import { useReducer } from 'react';
import { useCloud } from '../../common/cloud/cloud_context';
import { error_text } from '../../common/error_text';
import type { ProjectEntry } from '../../common/project/project_entry';
import type { SyncTarget } from '../../common/project/sync_target';
import { toast } from '../../common/ui/toast';
import { confirmTenantFor } from './confirm_tenant';
import { publishProject } from './publish_project';
import { UPLOAD_FAILED } from './share_dialog_model';
import { syncPublishedEdit } from './sync_published_edit';
import { INITIAL_UPDATE_DIALOG, SAVED_AS_NEW, update_dialog_reducer, update_view, UPDATE_FAILED, UPDATED } from './update_dialog_model';
import { useProjectUpload } from './use_project_upload';
import { useTenantQuestion } from './use_tenant_question';

/**
 * The update dialog of a project linked to a web video: sends the published edit to that video
 * through the core, with the progress the core reports, and settles a conflict with the web
 * version by overwriting it or by saving the edit as a new video. Every project the core answers
 * goes to `onProjectChange`.
 */
export function useUpdateDialog(project: ProjectEntry, target: SyncTarget, onProjectChange: (project: ProjectEntry) => void) {
  const cloud = useCloud();
  const [state, dispatch] = useReducer(update_dialog_reducer, INITIAL_UPDATE_DIALOG);
  const { question, switcher } = useTenantQuestion();
  const { latest, change, services, openAddress } = useProjectUpload(project, onProjectChange, (progress) => dispatch({ type: 'progressed', progress }));

  const update = async (overwrite: boolean) => {
    if (state.phase === 'busy') return;
    if (!(await confirmTenantFor(cloud.account, target, switcher))) return;
    dispatch({ type: 'started', job: 'update' });
    try {
      const outcome = await syncPublishedEdit(latest.current, target.kind, overwrite, change, services);
      change(outcome.project);
      if (outcome.status === 'conflict') {
        dispatch({ type: 'conflicted', videoUrl: outcome.videoUrl });
        return;
      }
      dispatch({ type: 'finished', videoUrl: outcome.videoUrl });
      toast.success(UPDATED);
    } catch (error) {
      dispatch({ type: 'failed', message: error_text(error, UPDATE_FAILED) });
    }
  };

  const saveAsNew = async () => {
    if (state.phase === 'busy') return;
    dispatch({ type: 'started', job: 'saveAsNew' });
    try {
      const shared = await publishProject(latest.current, false, change, services);
      change(shared);
      dispatch({ type: 'finished', videoUrl: shared.cloud?.shareUrl ?? null });
      toast.success(SAVED_AS_NEW);
    } catch (error) {
      dispatch({ type: 'failed', message: error_text(error, UPLOAD_FAILED) });
    }
  };

  return {
    state,
    view: update_view(project, target, cloud.status, cloud.account),
    question,
    open: () => dispatch({ type: 'opened' }),
    close: () => dispatch({ type: 'closed' }),
    signIn: cloud.signIn,
    update: () => void update(false),
    overwrite: () => void update(true),
    saveAsNew: () => void saveAsNew(),
    openWebVideo: () => {
      if (state.videoUrl !== null) void openAddress(state.videoUrl);
    },
  };
}

export type UpdateDialogModel = ReturnType<typeof useUpdateDialog>;
