import { useMemo } from 'react';
import type { ProjectEntry } from '../../../common/project/project_entry';
import { useWindowServices } from '../../../desktop/window_context';
import { desktop_export_destinations, type ExportDestinations } from './export_destinations';

/** The desktop's export destinations for the open project, alive as long as the editor keeps it. */
export function useExportDestinations(project: Pick<ProjectEntry, 'id' | 'title' | 'dir' | 'cloud'>): ExportDestinations {
  const { desktop_api, listeners } = useWindowServices();
  const { id, title, dir } = project;
  const hasCloudCopy = project.cloud !== null;
  return useMemo(
    () =>
      desktop_export_destinations(
        {
          saveExport: desktop_api.saveExport,
          saveExportToFolder: desktop_api.saveExportToFolder,
          chooseExportFolder: desktop_api.chooseExportFolder,
          revealPath: desktop_api.revealPath,
          account: desktop_api.account,
          uploadExport: desktop_api.uploadExport,
          setExportBusy: desktop_api.setExportBusy,
          hideMain: desktop_api.hideMain,
          onUploadProgress: listeners.on_upload_progress,
          onExportCloseRequested: listeners.on_export_close_requested,
        },
        { id, title, dir, hasCloudCopy },
      ),
    [desktop_api, listeners, id, title, dir, hasCloudCopy],
  );
}
