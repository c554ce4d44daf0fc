// Skill installation: not built yet.
