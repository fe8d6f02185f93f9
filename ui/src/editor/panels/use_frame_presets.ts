import { useEffect, useState } from 'react';
import { SafeStorage } from '../../common/safe_storage';
import { FRAME_PRESETS_KEY, frame_presets_text, read_frame_presets, type FramePreset } from '../../edit_model/look/frame_presets';

/**
 * The user's frame presets in local storage, following changes other windows make to them. `store`
 * answers false when the storage refuses the write (the list then stays as it was).
 */
export function useFramePresets(): { readonly presets: readonly FramePreset[]; readonly store: (presets: readonly FramePreset[]) => boolean } {
  const [storage] = useState(() => new SafeStorage(() => window.localStorage));
  const [presets, setPresets] = useState(() => read_frame_presets(storage.text(FRAME_PRESETS_KEY)));
  useEffect(() => {
    const onStorage = (event: StorageEvent) => {
      if (event.key === FRAME_PRESETS_KEY || event.key === null) setPresets(read_frame_presets(storage.text(FRAME_PRESETS_KEY)));
    };
    window.addEventListener('storage', onStorage);
    return () => window.removeEventListener('storage', onStorage);
  }, [storage]);
  const store = (next: readonly FramePreset[]) => {
    if (!storage.write(FRAME_PRESETS_KEY, frame_presets_text(next))) return false;
    setPresets([...next]);
    return true;
  };
  return { presets, store };
}
