import { useCallback, useEffect, useRef } from 'react';
import { error_text } from '../../common/error_text';
import type { ProjectEntry } from '../../common/project/project_entry';
import { toast } from '../../common/ui/toast';
import { useListen } from '../../common/use_listen';
import { useWindowServices } from '../../desktop/window_context';
import type { PublishProjectServices } from './publish_project';
import { readPublishedFrame } from './published_frame';
import { OPEN_FAILED } from './share_dialog_model';
import type { SyncPublishedEditServices } from './sync_published_edit';
import { project_upload_progress, type UploadProgress } from './upload_progress';

/**
 * What a cloud dialog of the open project shares: the project as it last stood (read by requests
 * that outlive a render), `change`, through which every project the core answers reaches the
 * editor, the services of the upload commands, and the core's progress for this project from
 * the moment the dialog is mounted.
 */
export function useProjectUpload(project: ProjectEntry, onProjectChange: (project: ProjectEntry) => void, onProgress: (progress: UploadProgress) => void) {
  const { desktop_api, listeners, bridge } = useWindowServices();
  const latest = useRef(project);
  useEffect(() => {
    latest.current = project;
  });

  useListen(listeners.on_upload_progress, (payload: unknown) => {
    const progress = project_upload_progress(latest.current.id, payload);
    if (progress !== null) onProgress(progress);
  });

  const change = useCallback(
    (next: ProjectEntry) => {
      latest.current = next;
      onProjectChange(next);
    },
    [onProjectChange],
  );

  const services: PublishProjectServices & SyncPublishedEditServices = {
    readPublishedFrame,
    fileAddress: (path) => bridge.convertFileSrc(path, 'asset'),
    writeProjectFile: (id, name, blob) => desktop_api.writeProjectFile(id, name, blob),
    uploadPublished: (options) => desktop_api.uploadPublished(options),
    syncProject: (options) => desktop_api.syncProject(options),
  };

  /** Opens a web address in the browser; a failure is told in a toast. */
  const openAddress = (url: string) => desktop_api.openUrl(url).catch((error: unknown) => void toast.error(error_text(error, OPEN_FAILED)));

  return { latest, change, services, openAddress };
}
