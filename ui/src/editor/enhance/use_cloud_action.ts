import { useState } from 'react';
import { error_text } from '../../common/error_text';
import { toast } from '../../common/ui/toast';
import type { useEnhanceCloud } from './use_enhance_cloud';

export type EnhanceCloud = ReturnType<typeof useEnhanceCloud>;

/**
 * One changing call at a time on the recording's copy: says it is done (or the backend's
 * sentence, else the fallback), then asks the lists again. Settles with the reply, or undefined
 * when the call failed.
 */
export function useCloudAction(cloud: EnhanceCloud) {
  const [busy, setBusy] = useState(false);
  const run = async (name: string, args: Record<string, unknown> | null, done: string | null, fallback: string) => {
    setBusy(true);
    try {
      const reply = await cloud.call(name, args);
      if (done !== null) toast.success(done);
      cloud.reload();
      return reply;
    } catch (error) {
      toast.error(error_text(error, fallback) || fallback);
      return undefined;
    } finally {
      setBusy(false);
    }
  };
  return { busy, run };
}
