import { useCallback } from 'react';
import { toast } from '../../common/ui/toast';
import { useWindowServices } from '../../desktop/window_context';
import { desktop_file_name } from '../export/destinations/file_names';

/** Saves a text file (captions, a document) into the project's exports folder and says where it went. */
export function useTextFileSaver(projectId: string) {
  const { desktop_api } = useWindowServices();
  return useCallback(
    async (name: string, text: string, type: string) => {
      try {
        const saved = await desktop_api.saveExport(projectId, desktop_file_name(name), new Blob([text], { type }));
        toast.success("Saved in the project's exports folder", typeof saved === 'string' ? { action: { label: 'Show', onClick: () => void desktop_api.revealPath(saved) } } : {});
      } catch {
        toast.error('Could not save the file');
      }
    },
    [desktop_api, projectId],
  );
}
