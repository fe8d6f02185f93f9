import { useCallback } from 'react';
import { useCloud } from '../../common/cloud/cloud_context';
import { toast } from '../../common/ui/toast';

const COPY_FAILED = "Couldn't copy. Select the link and copy it yourself.";

/** Copies text through the host (the core's clipboard), else the browser's; says so in a toast either way. */
export function useCopy(failure: string = COPY_FAILED): (text: string, success: string) => Promise<void> {
  const { host } = useCloud();
  return useCallback(
    async (text: string, success: string) => {
      try {
        await host.copyText(text);
        toast.success(success);
      } catch {
        toast.error(failure);
      }
    },
    [host, failure],
  );
}
