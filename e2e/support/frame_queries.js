/** What the workspace frame around every cloud screen asks of a signed-in user: no admin, no folders, no reviews waiting. */
export const FRAME_QUERIES = {
  'adminSettings:viewer': () => ({ isAdmin: false }),
  'vantorixV2:workspace': () => ({ folders: [] }),
  'reviews:badge': () => 0,
};
