import { useState } from 'react';
import { SafeStorage } from '../../common/safe_storage';

/** An editor preference kept in local storage as "1" or "0"; a storage that refuses keeps it for this view only. */
export function useFlagPreference(key: string): [boolean, (value: boolean) => void] {
  const [storage] = useState(() => new SafeStorage(() => window.localStorage));
  const [value, setValue] = useState(() => storage.text(key) === '1');
  return [
    value,
    (next: boolean) => {
      setValue(next);
      storage.write(key, next ? '1' : '0');
    },
  ];
}

export const RAIL_COLLAPSED_KEY = 'vantorix-editor-rail-collapsed';
export const INSERT_COLLAPSED_KEY = 'vantorix-editor-insert-collapsed';
export const SAFE_AREA_KEY = 'vantorix-editor-safe-area';
