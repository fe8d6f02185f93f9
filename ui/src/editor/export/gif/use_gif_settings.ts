import { useCallback, useState } from 'react';
import { SafeStorage } from '../../../common/safe_storage';
import { GIF_SETTINGS_KEY, read_gif_settings, type GifSettings } from '../../../render/gif/gif_settings';

/** The GIF settings kept in local storage, read with their clamps and written on every change. */
export function useGifSettings(): [GifSettings, (change: Partial<GifSettings>) => void] {
  const [storage] = useState(() => new SafeStorage(() => window.localStorage));
  const [settings, setSettings] = useState(() => read_gif_settings(storage.text(GIF_SETTINGS_KEY)));
  const change = useCallback(
    (patch: Partial<GifSettings>) =>
      setSettings((current) => {
        const next = { ...current, ...patch };
        storage.write(GIF_SETTINGS_KEY, JSON.stringify(next));
        return next;
      }),
    [storage],
  );
  return [settings, change];
}
